#pragma once
// Runs the built tundra-server as a child process on a loopback port. Its standard output
// and error go to files, so a chatty server never blocks on a full pipe and a test can
// read its request log.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { Stop(); }

    // Starts the server with the config on a free loopback port and waits for its first
    // line. False (with the reason in Output()/Errors()) if it exits or stays silent.
    bool Start(const std::string& configPath, const std::string& outDir) {
        m_out = outDir + "/server.out";
        m_err = outDir + "/server.err";
        m_pid = Spawn({"--config", configPath, "--port", "0"}, m_out, m_err);
        if (m_pid <= 0) return false;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            std::string out = Output();
            size_t end = out.find('\n');
            if (end != std::string::npos) {
                m_firstLine = out.substr(0, end);
                size_t colon = m_firstLine.rfind(':');
                if (colon == std::string::npos) return false;
                m_port = std::atoi(m_firstLine.c_str() + colon + 1);
                return m_port > 0;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // SIGTERM, then SIGKILL if it has not gone within five seconds. The exit status, or
    // none if there was nothing to stop.
    std::optional<int> Stop() {
        if (m_pid <= 0) return std::nullopt;
        ::kill(m_pid, SIGTERM);
        std::optional<int> status = WaitExit(m_pid, std::chrono::seconds(5));
        if (!status) {
            ::kill(m_pid, SIGKILL);
            status = WaitExit(m_pid, std::chrono::seconds(5));
        }
        m_pid = -1;
        return status;
    }

    int Port() const { return m_port; }
    const std::string& FirstLine() const { return m_firstLine; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::string Output() const { return ReadAll(m_out); }
    std::string Errors() const { return ReadAll(m_err); }

    // Runs the server with these arguments until it exits by itself (it is killed after
    // ten seconds). The exit code, or -1 if it had to be killed or died of a signal.
    static int RunToExit(const std::vector<std::string>& args, const std::string& outDir,
                         std::string& out, std::string& err) {
        std::string outPath = outDir + "/run.out", errPath = outDir + "/run.err";
        pid_t pid = Spawn(args, outPath, errPath);
        if (pid <= 0) return -1;
        std::optional<int> status = WaitExit(pid, std::chrono::seconds(10));
        if (!status) {
            ::kill(pid, SIGKILL);
            WaitExit(pid, std::chrono::seconds(5));
        }
        out = ReadAll(outPath);
        err = ReadAll(errPath);
        if (!status || !WIFEXITED(*status)) return -1;
        return WEXITSTATUS(*status);
    }

private:
    static pid_t Spawn(const std::vector<std::string>& args, const std::string& outPath,
                       const std::string& errPath) {
        std::vector<std::string> all = {TUNDRA_SERVER_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        // Everything the child needs is made before fork: after it, only calls that are
        // safe in a copy of a threaded process.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_t pid = (out >= 0 && err >= 0) ? ::fork() : -1;
        if (pid == 0) {
            if (::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
        return pid;
    }

    static std::optional<int> WaitExit(pid_t pid, std::chrono::seconds limit) {
        auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) return status;
            if (r < 0) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_firstLine;
    std::string m_out;
    std::string m_err;
};

}  // namespace testing_support
