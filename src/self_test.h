#pragma once

// Loads the whole QML tree offscreen with stores that touch nothing outside the process: the main
// window until its first frame, then every QML file of the module on its own. Returns 0 when all
// loaded without a QML error or warning, 1 otherwise (the problems go to the debug log).
// Needs a QGuiApplication and registerBrenuQml().
int runSelfTest();
