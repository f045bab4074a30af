/*
 * Plays whole user journeys through the built app as a child process and judges them from outside.
 * The fixture gives a test a fresh temporary folder, a sandbox server and App(), which turns
 * script steps into arguments, spawns the executable and returns its exit code and captured
 * output. The tests then check that output, the requests the server recorded and the preferences
 * left on disk. Folder and server outlive a single run, so a second App() call in one test sees
 * what the first stored. StartSandbox or StoppedSandbox must come before App(), as they set the
 * url handed to the child.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/PreferenceStore.h"
#include "tools/sandbox/SandboxServer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Each run of the app ends within this, whatever it is doing.
constexpr auto kWallClockCap = std::chrono::seconds(30);

// The defaults describe a run that did not start: App() returns them unchanged when the spawn
// fails. A child ended by a signal also gives -1, so timedOut is what tells a run stopped at the
// cap from a crash.
struct AppRun {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes unchanged, so this serves for the PNG as well as for text. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The built app, headless, against the sandbox at `sandboxUrl`, in data folders of its own.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mirova-e2e-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder, so it needs a writable
        // string, and dir can be taken from the pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "runtime");
        // The XDG specification wants the runtime folder open to its owner alone; a freshly
        // created one follows the umask and may be wider.
        fs::permissions(dir / "runtime", fs::perms::owner_all);
        // Made up front because the ofstreams in Provision() do not create missing folders.
        fs::create_directories(dir / "sandbox" / "Provisioning");
    }
    void TearDown() override {
        // Null when the test started no sandbox or StoppedSandbox() dropped it. The server stops
        // before its data folder is deleted with dir.
        if (server) server->Stop();
        fs::remove_all(dir);
    }
    void StartSandbox() {
        sandbox::SandboxOptions options;
        options.dataDir = dir / "sandbox";
        options.logRequests = false;
        // The build's asset server: the home scene downloads the displayed character from it.
        options.assetsDir = MIROVA_ASSET_SERVER_DIR;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        // Nothing clears url when the server stops; StoppedSandbox() depends on that to keep an
        // address where nobody answers.
        url = server->BaseUrl();
    }
    // A loopback address where nothing listens: a sandbox that was started and stopped.
    void StoppedSandbox() {
        // Leaves server null, so Received() must not be called afterwards: it dereferences the
        // pointer.
        StartSandbox();
        server->Stop();
        server.reset();
    }
    // Blocks until the child has ended or been killed at the cap. The steps keep their order, so
    // {"press=A"} becomes "--step press=A" after the fixed arguments, and extra comes last. The
    // data and cache folders are the same for every call within a test, which is how state carries
    // over between runs.
    AppRun App(const std::vector<std::string>& steps, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {MIROVA_EXE, "--headless", "--screen", "540x960"};
        for (const auto& step : steps) {
            args.push_back("--step");
            args.push_back(step);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // This list is the child's whole environment; of the caller's own variables it gets just
        // those copied below.
        std::vector<std::string> env = {
            "MIROVA_SANDBOX_URL=" + url,
            "MIROVA_DATA_DIR=" + (dir / "data").string(),
            "MIROVA_CACHE_DIR=" + (dir / "cache").string(),
            "MIROVA_TEMP_DIR=" + (dir / "tmp").string(),
            "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
            "HOME=" + dir.string(),
            "SDL_AUDIODRIVER=dummy",
            "LANG=C.UTF-8",
            // Software rendering on the app's own thread: the small screens need no raster
            // threads, and the leak checker's stop of every thread at exit is then reliable.
            "LP_NUM_THREADS=0",
        };
        // An unset variable stays unset in the child instead of turning into an empty one.
        for (const char* keep : {"PATH", "LSAN_OPTIONS", "UBSAN_OPTIONS", "MIROVA_FONT_PATH"})
            if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
        // The leak checker's stop of every thread at the app's exit crashes now and then in
        // these whole-app runs (its tracer, not the app); leaks are checked by the unit tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The sanitizer lets a later setting override an earlier one, so the caller's options go
        // first: "halt_on_error=0" becomes "halt_on_error=0:detect_leaks=0".
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                      "detect_leaks=0");
        // Numbered by run, out0.txt then out1.txt, so a second run does not overwrite the first
        // one's output.
        const auto out = dir / ("out" + std::to_string(runs) + ".txt");
        const auto err = dir / ("err" + std::to_string(runs) + ".txt");
        ++runs;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Descriptors 1 and 2 go to files, not pipes: the loop below only polls, and a child
        // writing into a pipe nobody drains would block once it was full.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The pointers lead into the strings of args and env, so neither vector may change until
        // posix_spawn has returned. Both arrays must end with a null pointer.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        AppRun run;
        const int spawned = posix_spawn(&pid, MIROVA_EXE, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number itself. Without a child there is nothing to wait
        // for, and the defaults go back to the test.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << MIROVA_EXE;
            return run;
        }
        const auto until = std::chrono::steady_clock::now() + kWallClockCap;
        int status = 0;
        // With WNOHANG waitpid gives 0 while the child still runs, and its pid once it has ended
        // and status is filled in.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                // SIGKILL cannot be caught, so this blocking wait ends soon. It also reaps the
                // child, and a killed child has no exit code, so exitCode becomes -1.
                waitpid(pid, &status, 0);
                run.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only now that the child has ended and writes no more.
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }
    // Opens the file the app keeps under MIROVA_DATA_DIR. Tests that start the app afterwards hold
    // the store in a block, so that it is destroyed before the child opens the same database.
    engine::PreferenceStore Preferences() {
        return engine::PreferenceStore(dir / "data" / "preferences.sqlite");
    }
    // Both environments get the same record, so it does not matter which one the build asks for.
    // The temporary streams close at the end of their statements, so the files are complete on
    // return.
    void Provision(const std::string& record) {
        std::ofstream(dir / "sandbox" / "Provisioning" / "develop.json") << record;
        std::ofstream(dir / "sandbox" / "Provisioning" / "production.json") << record;
    }
    // Counts exact matches of method and path since the server started or ClearRequests() was last
    // called; each comparison adds 0 or 1.
    int Received(const std::string& method, const std::string& path) const {
        int n = 0;
        for (const auto& r : server->Requests()) n += r.method == method && r.path == path;
        return n;
    }

    fs::path dir;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::string url;
    int runs = 0;
};

// A macro, so that a failure is reported at the test's own line; the do-while makes it one
// statement. Both checks are EXPECTs, so the test goes on and its later checks can add detail.
#define EXPECT_RAN(run, code)                                                                \
    do {                                                                                     \
        EXPECT_FALSE((run).timedOut) << "the app did not end within the cap\n" << (run).out; \
        EXPECT_EQ((run).exitCode, code) << (run).out << "\n--- stderr ---\n" << (run).err;   \
    } while (false)

TEST_F(EndToEndTest, FirstStartAgreesToTheTermsAndReachesHomeASecondStartSkipsThem) {
    StartSandbox();
    const auto shot = dir / "home.png";
    // A "frames=" entry is not a step: it sets the frame limit of the step before it.
    // waitScene=Home may thus take 400 frames, and AgreeButton, the second entry, is reported as
    // step 2.
    const AppRun first =
        App({"waitScene=Title", "press=AgreeButton", "waitState=TitleFSM/TitleIdleEventListener",
             "press=StartButton", "waitScene=Home", "frames=400", "waitState=HomeFSM/HomeIdleEventListener",
             "frames=1200", "screenshot=" + shot.string()});
    EXPECT_RAN(first, 0);
    EXPECT_NE(first.out.find("step 2 (press \"AgreeButton\") done"), std::string::npos);
    EXPECT_EQ(Received("GET", "/api/user"), 1) << "a fresh device makes its anonymous user";
    // The home start-up fetched its data and the displayed character's costume.
    EXPECT_EQ(Received("GET", "/api/characters"), 1);
    EXPECT_EQ(Received("GET", "/api/characterAssets"), 1);
    EXPECT_EQ(Received("GET", "/api/news"), 1);
    const std::string png = ReadFile(shot);
    // The PNG signature is 8 bytes long, with the letters PNG after its first byte. The size check
    // also guards substr, which throws when it starts past the end.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    std::string anonymousId;
    {
        auto prefs = Preferences();
        // The fallbacks here differ from the expected values, so a missing key fails the check as
        // well.
        EXPECT_EQ(prefs.GetInt("termsOfUseVersion", -1), 1);
        // The notice page is offered once per start: the home start-up has taken the flag.
        EXPECT_EQ(prefs.GetInt("STARTUP_SHOW_INFO", 1), 0);
        anonymousId = prefs.GetString("anonymousUserId", "");
        EXPECT_FALSE(anonymousId.empty());
    }

    // With the agreed version stored the title waits at once; a terms page would hold it there.
    server->ClearRequests();
    const AppRun second = App({"waitState=TitleFSM/TitleIdleEventListener", "frames=300", "press=StartButton",
                               "waitState=HomeFSM/HomeIdleEventListener", "frames=1200"});
    EXPECT_RAN(second, 0);
    EXPECT_EQ(Received("GET", "/api/user"), 0) << "the stored identity is used";
    ASSERT_EQ(Received("GET", "/api/login"), 1);
    for (const auto& r : server->Requests()) {
        if (r.path == "/api/login") {
            // The id stored by the first run must come back in the login, which ties both runs to
            // one user.
            EXPECT_EQ(r.headers.at("x-mirova-login-id"), anonymousId);
        }
    }
}

// While the asset server lists an on-site event, the title offers it; the event scene's way back is
// the title.
TEST_F(EndToEndTest, TheTitlesEventEntryOpensTheEventSceneAndItsBackButtonReturns) {
    // The file is in place before the sandbox starts. An empty JSON list as its content is enough
    // for the event entry to become active.
    fs::create_directories(dir / "sandbox" / "SpotEvent");
    std::ofstream(dir / "sandbox" / "SpotEvent" / "Tq9LpZ2vXc6NhR1fJs0K.json") << "[]";
    StartSandbox();
    const AppRun run = App({"press=AgreeButton", "waitState=TitleFSM/TitleIdleEventListener",
                            "waitActive=TitleCanvas/MainView/EventEntry/EventButton", "press=EventButton",
                            "waitScene=QrEvent", "waitText=イベント会場のQRコードを読み取ってください",
                            "press=BackButton", "waitScene=Title",
                            "waitState=TitleFSM/TitleIdleEventListener"});
    EXPECT_RAN(run, 0);
    EXPECT_NE(run.out.find("(waitScene \"QrEvent\") done"), std::string::npos) << run.out;
}

TEST_F(EndToEndTest, AServerInMaintenanceShowsTheMaintenanceMessage) {
    StartSandbox();
    sandbox::Fault maintenance;
    maintenance.status = 502;
    maintenance.body = R"({"message": "ただいまメンテナンス中です"})";
    // Only the two identity paths fail; the title still has to load and offer its start button
    // before the message can show.
    server->Faults().Set("/api/user", maintenance);
    server->Faults().Set("/api/login", maintenance);
    const AppRun run =
        App({"press=AgreeButton", "waitState=TitleFSM/TitleIdleEventListener", "press=StartButton",
             "waitScene=Home", "frames=400", "waitText=ただいまメンテナンス中です", "frames=300",
             "waitText=ステータスコード:0101", "screenshot=" + (dir / "maintenance.png").string()});
    EXPECT_RAN(run, 0);
    EXPECT_EQ(Received("GET", "/api/login"), 0) << "nothing is sent after the maintenance answer";
    EXPECT_TRUE(Preferences().GetString("anonymousUserId", "").empty()) << "no identity comes of it";
}

TEST_F(EndToEndTest, AnEndedServiceShowsTheExitPageWhichQuitsTheApp) {
    StartSandbox();
    Provision(R"({"provisioningType": 0, "api": "out", "assetBundle": "", "formUrl": ""})");
    // The last wait cannot succeed, so the script cannot finish with 0, and a button without
    // effect would let the 300 frames run out and fail the script with 3. The expected 4 tells the
    // app's own quit from both.
    const AppRun run = App({"waitActive=TitleCanvas/ExitAppInfo", "waitText=サービスは終了いたしました",
                            "press=ExitButton", "waitLog=this never appears", "frames=300"});
    // The exit button ends the app before the script's last wait does.
    EXPECT_RAN(run, 4);
    EXPECT_NE(run.out.find("step 3 (press \"ExitButton\") done"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the service has ended; the app quits"), std::string::npos) << run.err;
    EXPECT_EQ(Received("GET", "/api/user") + Received("GET", "/api/login"), 0);
    EXPECT_FALSE(Preferences().HasKey("termsOfUseVersion")) << "no terms were offered";
}

TEST_F(EndToEndTest, WithoutTheServerTheErrorIsShownAndNothingStoredIsLost) {
    StoppedSandbox();
    {
        // Seeds a device that has already agreed and has an identity, before the app starts. The
        // checks after the run use fallbacks unlike these values, so a lost key would show.
        auto prefs = Preferences();
        prefs.SetInt("termsOfUseVersion", 1);
        prefs.SetString("anonymousUserId", "kept-device");
        prefs.SetFloat("SoundPreference-SoundAndVoiceVolume", 0.3f);
    }
    const AppRun run =
        App({"waitText=サーバーエラーが発生しました。", "frames=300",
             "waitText=ステータスコード:1002-24001-999", "screenshot=" + (dir / "offline.png").string()});
    EXPECT_RAN(run, 0);
    auto prefs = Preferences();
    EXPECT_EQ(prefs.GetInt("termsOfUseVersion", -1), 1);
    EXPECT_EQ(prefs.GetString("anonymousUserId", ""), "kept-device");
    EXPECT_FLOAT_EQ(prefs.GetFloat("SoundPreference-SoundAndVoiceVolume", 1.0f), 0.3f);
}

TEST_F(EndToEndTest, AnIosDeviceProfileWithTheCameraRefusedStaysInThePermissionDialogue) {
    StartSandbox();
    std::ofstream(dir / "ios.json") << R"({"platform": "ios", "permissions": {"camera": "denied"}})";
    // The profile goes in through extra. The state is waited for after the settings button was
    // pressed, so it shows that the press alone does not let the start go on.
    const AppRun run = App({"waitText=写真を撮影するための権限が不足しています。", "press=設定を開く",
                            "frames=300", "waitState=MainFSM/RequestPermissionForCamera"},
                           {"--device-profile", (dir / "ios.json").string()});
    EXPECT_RAN(run, 0);
    EXPECT_EQ(Received("GET", "/storage/Provisioning/develop.json") +
                  Received("GET", "/storage/Provisioning/production.json"),
              0)
        << "the title does not start while the camera is refused";
}

}  // namespace
