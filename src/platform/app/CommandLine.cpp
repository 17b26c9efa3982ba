/*
 * Builds a CLI11 parser around the window's current values, runs it over the arguments, and turns
 * the outcome into changed attributes or an exit code with text to print. Option values land in
 * local variables first; the attributes are written only after the parse has succeeded and neither
 * help nor version was asked for. The validators refuse bad values during the parse, and CLI11's
 * parse errors are caught and reworded, so a usage mistake comes back as a Result.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace platform {

namespace {

// One line per option, names joined GNU style ("--vsync, --no-vsync").
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool) const override {
        std::string names;
        for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
        return names;
    }
    // Replaces CLI11's whole page, so its group headings and footer do not appear; each option's
    // line still comes from the base class's make_option, which calls make_option_name above.
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
        std::string out = "Usage: " + name + " [OPTION]...\n" + app->get_description() + "\n\n";
        for (const CLI::Option* option : app->get_options()) out += make_option(option, false);
        return out;
    }
};

// Decimal digits only: "0x400" or "1e3" are typing slips, not sizes.
CLI::Validator pixels(int low, int high) {
    // A CLI11 validator returns an empty string to accept the text and a message to refuse it.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // from_chars alone would take a leading minus and stop quietly at the first odd
            // character: "1e3" parses as 1 with stop at the "e". The digit test refuses both, and
            // a number too large for int is refused through error.
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (digits && error == std::errc() && stop == end && value >= low && value <= high) return {};
            return "'" + text + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high);
        },
        "", "pixels");
}

CLI::Validator oneOf(std::vector<std::string> names) {
    return CLI::Validator(
        [names](std::string& text) -> std::string {
            for (const std::string& name : names)
                if (text == name) return {};
            std::string list;
            // Joins the names as a sentence does: two give "opengl or software", three would give
            // "a, b or c".
            for (std::size_t i = 0; i < names.size(); ++i)
                list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
            return "'" + text + "' is not " + list;
        },
        "", "oneOf");
}

// CLI11's messages, made into the one line a player reads.
std::string describe(const CLI::ParseError& error, const CLI::App& app) {
    // CLI11 reports leftovers as a group; the first one is named, and a leading dash decides
    // whether it is called an option or an argument. A lone "-" counts as an argument.
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            if (first.size() > 1 && first[0] == '-') return "unrecognized option '" + first + "'";
            return "unexpected argument '" + first + "'";
        }
    }
    const std::string text = error.what();
    // The exception holds no option, so the option is found by the "name:" its message starts
    // with; when none matches, CLI11's own text is used.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        for (const CLI::Option* option : app.get_options())
            if (text.rfind(option->get_name() + ":", 0) == 0) return "option '" + option->get_name() + "' needs a value";
    }
    return text;
}

} // namespace

CommandLine::Result CommandLine::apply(const std::vector<std::string>& args, WindowAttributes& attributes,
                                       const Program& program) {
    CLI::App app("Starts " + program.title + " in a window of its own.", program.name);
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(23);
    // Drops CLI11's built-in help flag with its short form; --help is added again after the other
    // options, so that it is listed last.
    app.set_help_flag();

    // Kept as text so that empty can mean "not given", which leaves the attribute as it was.
    std::string width, height, renderer;
    // Starts from the current setting, so a command line without either vsync flag writes the same
    // value back.
    bool vsync = attributes.context.vsync;
    bool version = false;
    auto range = [](int low, int high, int now) {
        return std::to_string(low) + " to " + std::to_string(high) + " (default " + std::to_string(now) + ")";
    };
    // Repeating an option is allowed and the last one wins: "--width 800 --width 1024" gives 1024.
    const auto last = CLI::MultiOptionPolicy::TakeLast;
    app.add_option("--width", width, "window width in pixels, " + range(kMinWidth, kMaxWidth, attributes.width))
        ->check(pixels(kMinWidth, kMaxWidth))->option_text("N")->multi_option_policy(last);
    app.add_option("--height", height, "window height in pixels, " + range(kMinHeight, kMaxHeight, attributes.height))
        ->check(pixels(kMinHeight, kMaxHeight))->option_text("N")->multi_option_policy(last);
    // The "!" makes --no-vsync store false in the same variable.
    app.add_flag("--vsync,!--no-vsync", vsync,
                 std::string("wait for the screen's refresh, or not (default ") + (vsync ? "on" : "off") + ")");
    const std::string rendererNow =
        attributes.context.type ? *attributes.context.type : std::string("QUORLET_RENDERER or opengl");
    app.add_option("--renderer", renderer, "opengl or software (default " + rendererNow + ")")
        ->check(oneOf({"opengl", "software"}))->option_text("NAME")->multi_option_policy(last);
    app.add_flag("--version", version, std::string("print the version and exit"));
    app.set_help_flag("--help", "print this help and exit");

    // These pointers borrow the strings in args, which must stay unchanged until the parse is
    // done.
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // CLI11 takes the first entry as the program's name, so an empty list still needs one.
    if (argv.empty()) argv.push_back(program.name.c_str());

    Result result;
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to come before the general one.
        result.exitCode = 0;
        result.out = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exitCode = kUsageExitCode;
        result.err = program.name + ": " + describe(error, app) + "\nTry '" + program.name + " --help'.\n";
        return result;
    }
    // Reached only when the whole line parsed: --version beside an unknown option is still a usage
    // error.
    if (version) {
        result.exitCode = 0;
        result.out = program.title + " " + program.version + "\n";
        return result;
    }
    // The validators have checked the numbers.
    if (!width.empty()) attributes.width = std::stoi(width);
    if (!height.empty()) attributes.height = std::stoi(height);
    attributes.context.vsync = vsync;
    if (!renderer.empty()) attributes.context.type = renderer;
    return result;
}

} // namespace platform
