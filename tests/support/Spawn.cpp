/*
 * Runs other programs for the tests by fork and exec. RunTool feeds and reads a tool through pipes
 * and waits for its end; Capture reads a shell command's output. TProcess leaves its child running
 * and sends the output to a temporary file, so nobody has to drain a pipe meanwhile. Running reaps
 * the child and stores its code, which WaitForExit and the destructor build on.
 */
#include "Spawn.h"

#include "Wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// The pointers borrow the strings of args, which must outlive the result; execvp needs the closing
// null.
std::vector<char*> CArgs(const std::vector<std::string>& args) {
    std::vector<char*> out;
    for (const std::string& a : args)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

// Gives the tool's exit code, 127 when it could not be executed, and -1 when argv is empty, a pipe
// or the fork failed, or a signal ended the tool. Output is appended to out.
int RunTool(const std::vector<std::string>& argv, std::string* out, const std::string* in) {
    if (argv.empty())
        return -1;
    int outPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    if ((out && ::pipe(outPipe) != 0) || (in && ::pipe(inPipe) != 0))
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (out) {
            ::dup2(outPipe[1], 1);
            ::close(outPipe[0]);
            ::close(outPipe[1]);
        } else {
            // Not the test's own output: a tool that stays behind (xclip
            // serving the clipboard) must hold no pipe of the test open.
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
        }
        // The child closes its copy of the write end too, or it would hold its own input open and
        // never see the end of it.
        if (in) {
            ::dup2(inPipe[0], 0);
            ::close(inPipe[0]);
            ::close(inPipe[1]);
        }
        auto args = CArgs(argv);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    if (in) {
        ::close(inPipe[0]);
        const char* p = in->data();
        std::size_t left = in->size();
        while (left > 0) {
            const ssize_t n = ::write(inPipe[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::close(inPipe[1]);
    }
    // With the parent's write end still open, the read loop would never see the end of the output.
    if (out) {
        ::close(outPipe[1]);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(outPipe[0], buf, sizeof buf)) > 0)
            out->append(buf, static_cast<std::size_t>(n));
        ::close(outPipe[0]);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Capture(const std::string& command, int* status) {
    std::string out;
    if (status)
        *status = -1;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int rc = ::pclose(p);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
}

// A quote inside the text closes the quoted part, adds an escaped quote and opens a new part: it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string TempPath(const char* stem) {
    std::string name = std::string("/tmp/") + stem + "-XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file, which stays behind and keeps the
    // name taken.
    const int fd = ::mkstemp(name.data());
    if (fd >= 0)
        ::close(fd);
    return name;
}

TProcess::TProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   TCapture capture) {
    outPath_ = TempPath("rect-e2e-output");
    if (argv.empty())
        return;
    const int outFd = ::open(outPath_.c_str(), O_WRONLY | O_TRUNC);
    pid_ = ::fork();
    if (pid_ == 0) {
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        const int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            ::dup2(devnull, 0);
        if (outFd >= 0) {
            if (capture != TCapture::Stderr)
                ::dup2(outFd, 1);
            // When both streams are captured they share one open file and its offset, so neither
            // overwrites the other.
            if (capture != TCapture::Stdout)
                ::dup2(outFd, 2);
        }
        auto cargs = CArgs(argv);
        ::execvp(cargs[0], cargs.data());
        ::_exit(127);
    }
    if (outFd >= 0)
        ::close(outFd);
}

namespace {

std::vector<std::string> Joined(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

} // namespace

TProcess::TProcess(const std::string& path, const std::vector<std::string>& args,
                   const std::vector<std::string>& env)
    : TProcess(Joined(path, args), env) {}

TProcess::~TProcess() {
    // Running has reaped a child that already ended, so the kill goes only to one whose pid is
    // still its own.
    if (Running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ::unlink(outPath_.c_str());
}

bool TProcess::Running() {
    if (pid_ <= 0 || code_)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    // A signal gives its negated number, so SIGKILL reads as -9; -1000 marks a failed waitpid.
    if (r == pid_)
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    else
        code_ = -1000;
    return false;
}

std::optional<int> TProcess::WaitForExit(double seconds) {
    WaitFor([&] { return !Running(); }, seconds);
    return code_;
}

// Reads the file afresh, so a child still running shows what it has written so far.
std::string TProcess::Output() const {
    std::ifstream f(outPath_);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace e2e
