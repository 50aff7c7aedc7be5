// Runs each program NAME.vbs through the interpreter and its twin NAME.lua through lua5.4,
// checks that both print the same result, and reports the processor time of each (median
// of several runs) and their ratio, then the geometric mean of the ratios.
// A program either defines Function Run(n), called after the text is parsed, or does its
// work in the text's top-level code (NAME_top.vbs), reading n from InputBox and showing its
// result with MsgBox.
// Processor times keep other work on a shared machine from skewing the ratio much; for
// figures that do not depend on load at all, bench/vbscript/callgrind.sh counts instructions
// of single runs (it uses --only, --vbs-only and --scale).
#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/engine.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

struct Program {
    const char* name;
    qint32 size; // the argument of Run(n) and of the Lua twin
};

const Program programs[] = {
    {"collatz", 50000},       {"floats", 5000000},     {"calls", 2000000},       {"recursion", 30},
    {"classes", 1000000},     {"arrays", 600000},      {"strings", 600000},      {"select", 4000000},
    {"host", 1000000},        {"loops", 1000000},      {"collatz_top", 50000},   {"floats_top", 5000000},
    {"calls_top", 2000000},   {"recursion_top", 40000}, {"classes_top", 1000000}, {"arrays_top", 600000},
    {"strings_top", 600000},  {"select_top", 4000000}, {"host_top", 1000000},    {"loops_top", 1000000},
};

struct Options {
    int runs = 5;
    double scale = 1.0;
    const char* only = nullptr;
    bool vbsOnly = false;
    bool printSize = false; // only print the size Run(n) gets
};

// The host object of host.vbs: a method Add, a read-write property Value, a count Calls.
class HostCounter : public vbs::Dispatch {
public:
    enum Member { Add = 1, Value, Calls };

    vbs::HResult getIdOfName(const QString& name, int& memberId) override
    {
        const QString lower = name.toLower();
        memberId = lower == QLatin1String("add") ? Add
            : lower == QLatin1String("value")    ? Value
            : lower == QLatin1String("calls")    ? Calls
                                                 : 0;
        return memberId ? vbs::HResult::Ok : vbs::HResult::UnknownName;
    }

    vbs::HResult invoke(int memberId, int flags, const vbs::Arguments& args, vbs::Variant& result,
                        vbs::ExceptionInfo&) override
    {
        const bool put = flags & vbs::InvokePropertyPut;
        switch (memberId) {
        case Add:
            if (args.size() != 1)
                return vbs::HResult::BadParamCount;
            value_ += vbs::toLong(args[0]);
            ++calls_;
            return vbs::HResult::Ok;
        case Value:
            if (put) {
                value_ = vbs::toLong(args.back());
                return vbs::HResult::Ok;
            }
            result = vbs::Variant::fromLong(value_);
            return vbs::HResult::Ok;
        case Calls: result = vbs::Variant::fromLong(calls_); return vbs::HResult::Ok;
        default: return vbs::HResult::MemberNotFound;
        }
    }

private:
    qint32 value_ = 0;
    qint32 calls_ = 0;
};

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString programPath(const Program& program, const char* extension)
{
    return QStringLiteral(VELMOR_BENCH_DIR "/%1.%2").arg(QLatin1String(program.name), QLatin1String(extension));
}

qint32 scaledSize(const Program& program, const Options& options)
{
    if (std::strcmp(program.name, "recursion") == 0) // the work doubles with each step of n
        return program.size + static_cast<qint32>(std::lround(std::log2(options.scale)));
    return std::max<qint32>(1, static_cast<qint32>(program.size * options.scale));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the program once in a new engine; false when it fails. Kept a routine of its own for
// callgrind.sh to count.
Q_NEVER_INLINE bool runScript(const Program& program, const QString& text, qint32 size, QString& output)
{
    vbs::Engine engine;
    engine.addNamedObject(QStringLiteral("Host"), std::make_shared<HostCounter>(), false);
    engine.setErrorHandler([&](const vbs::ScriptError& error) {
        std::fprintf(stderr, "%s.vbs:%d: %s\n", program.name, error.line + 1, qPrintable(error.description));
    });
    engine.setInputBoxHook([size](const QString&, const QString&, const QString&) { return QString::number(size); });
    engine.setMessageBoxHook([&output](const QString& prompt, int, const QString&) {
        output = prompt;
        return 1;
    });
    if (!engine.parse(text))
        return false;
    if (!engine.hasProcedure(QStringLiteral("Run")))
        return true;
    vbs::Variant result;
    if (!engine.call(QStringLiteral("Run"), {vbs::Variant::fromLong(size)}, &result))
        return false;
    output = vbs::toString(result);
    return true;
}

// The time covers the engine's whole life, releasing the script's values too, as the Lua
// process's time covers closing its state.
bool timeScript(const Program& program, const Options& options, double& milliseconds, QString& output)
{
    const QString text = readText(programPath(program, "vbs"));
    const qint32 size = scaledSize(program, options);
    std::vector<double> times;
    for (int i = 0; i < options.runs; ++i) {
        const double start = processCpuMs();
        if (!runScript(program, text, size, output))
            return false;
        times.push_back(processCpuMs() - start);
    }
    milliseconds = median(times);
    return true;
}

bool timeLua(const Program& program, const Options& options, double& milliseconds, QString& output)
{
    std::vector<double> times;
    for (int i = 0; i < options.runs; ++i) {
        QProcess lua;
        const double start = childrenCpuMs();
        lua.start(QStringLiteral("lua5.4"),
                  {programPath(program, "lua"), QString::number(scaledSize(program, options))});
        if (!lua.waitForFinished(300000) || lua.exitCode() != 0)
            return false;
        times.push_back(childrenCpuMs() - start);
        output = QString::fromUtf8(lua.readAllStandardOutput()).trimmed();
    }
    milliseconds = median(times);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && hasValue)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--scale") == 0 && hasValue)
            options.scale = std::max(1e-6, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && hasValue)
            options.only = argv[++i];
        else if (std::strcmp(argv[i], "--vbs-only") == 0)
            options.vbsOnly = true;
        else if (std::strcmp(argv[i], "--print-size") == 0)
            options.printSize = true;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--runs N] [--scale F] [--only NAME] [--vbs-only] [--print-size]\n", argv[0]);
        return 2;
    }
    double logSum = 0, worst = 0;
    int measured = 0;
    bool failed = false;
    for (const Program& program : programs) {
        if (options.only && std::strcmp(options.only, program.name) != 0)
            continue;
        if (options.printSize) {
            std::printf("%d\n", scaledSize(program, options));
            continue;
        }
        double scriptMs = 0, luaMs = 0;
        QString scriptOut, luaOut;
        if (!timeScript(program, options, scriptMs, scriptOut)) {
            std::fprintf(stderr, "%s.vbs failed\n", program.name);
            failed = true;
            continue;
        }
        if (options.vbsOnly) {
            std::printf("%-10s vbscript %8.1f ms  (%s)\n", program.name, scriptMs, qPrintable(scriptOut));
            continue;
        }
        if (!timeLua(program, options, luaMs, luaOut)) {
            std::fprintf(stderr, "lua5.4 %s.lua failed\n", program.name);
            failed = true;
            continue;
        }
        const double ratio = scriptMs / std::max(luaMs, 0.01);
        std::printf("%-10s vbscript %8.1f ms  lua %7.1f ms  ratio %6.2f  (%s)\n", program.name, scriptMs, luaMs,
                    ratio, qPrintable(scriptOut));
        if (scriptOut != luaOut) {
            std::fprintf(stderr, "%s: results differ: vbscript %s, lua %s\n", program.name, qPrintable(scriptOut),
                         qPrintable(luaOut));
            failed = true;
        }
        logSum += std::log(ratio);
        worst = std::max(worst, ratio);
        ++measured;
    }
    if (measured > 0)
        std::printf("geometric mean of %d ratios: %.2f, worst %.2f (median of %d runs, processor time)\n", measured,
                    std::exp(logSum / measured), worst, options.runs);
    return failed ? 1 : 0;
}
