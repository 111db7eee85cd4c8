#include <httplib.h>
#include <cstdio>
#include <string>

// Placeholder until the real server lands: binds, prints its port, refuses everything with 401.
int main(int argc, char** argv)
{
    std::string host = "127.0.0.1";
    int port = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--host") host = argv[++i];
        else if (a == "--port") port = std::stoi(argv[++i]);
    }
    httplib::Server server;
    server.Get(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 401; });
    int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return 1;
    std::printf("brenu-server listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    server.listen_after_bind();
}
