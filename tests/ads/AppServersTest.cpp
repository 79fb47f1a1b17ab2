// The game binary pointed at a local tundra-server from its command line: the boot
// scene's ad-order request reaches it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameServerFixture.h"

extern char** environ;

namespace {

// Runs the game headless in a data folder of its own; its exit code, -1 if it died.
int RunGame(const std::string& dir, std::vector<std::string> args, std::string& err) {
    std::vector<std::string> all = {TUNDRA_BINARY, "--headless", "--data-dir", dir + "/data"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = dir + "/game.err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errPath);
    std::stringstream s;
    s << in.rdbuf();
    err = s.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using GameCommandLineTest = GameServerTest;

TEST_F(GameCommandLineTest, TheAdOrderRequestGoesToTheServerGiven) {
    std::string err;
    // Frames run without pause in a headless run; these leave the request ample time.
    ASSERT_EQ(RunGame(m_dir, {"--max-frames", "60000", "--adlist-server", Url("adv/AdList/"),
                              "--banner-server", Url("adv/quarry/"), "--lang", "EN"},
                      err),
              0)
        << err;
    std::string log = RequestLog(1);
    EXPECT_EQ(CountOf(log, "POST /adv/AdList/?LANG=EN&Device=Android&ID=Tundra512&t=-"), 1) << log;
}

TEST_F(GameCommandLineTest, RefusesAServerThatIsNoWebAddress) {
    for (const char* option : {"--adlist-server", "--banner-server"}) {
        std::string err;
        EXPECT_EQ(RunGame(m_dir, {option, "file:///etc/passwd"}, err), 2) << option;
        EXPECT_NE(err.find(std::string(option) + " takes an http or https address"), std::string::npos) << err;
    }
    EXPECT_EQ(RequestLog(), "");
}

}  // namespace
