import QtQuick
import Brenu

// Holds the place of the week and day planner inside the list screen until it is built.
EmptyState {
    property bool singleDay: false

    glyph: "\ue878" // event
    title: singleDay ? "Day view" : "Week view"
    message: "The planner is not built yet. Choose List to see your tasks."
}
