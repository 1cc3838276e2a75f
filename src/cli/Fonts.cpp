// vesk fonts: the font families a "style" line may name.
#include <algorithm>
#include <iostream>

#include "cli/Engine.h"
#include "cli/Subcommands.h"

namespace vesk::cli {

// Takes no argument or one, the project; --own takes no value.
const CommandSpec kFontsSpec{
    "fonts",
    "[--own] [PROJECT|-]",
    "Prints the font families a \"style\" line may name, one a line: those of the project's own \"font\" lines "
    "first, in their order, then the system's. Without PROJECT, the system's alone.",
    {{{"own"}, {}, "the project's own families alone"}},
    0,
    1,
};

int ListFonts(const QStringList& args, Diagnostics& out, const FontReading* fonts,
              const std::shared_ptr<MemoryBudget>& memory) {
    const Parsed p = ParseCommand(kFontsSpec, args);
    if (p.Status) return *p.Status;
    Engine engine(out, fonts, memory);
    bool exact = true;
    // Without PROJECT the status stays exact; with one, OpenNamedProject's result sets the status,
    // and the listing goes on either way.
    if (!p.Arguments.isEmpty()) exact = OpenNamedProject(engine, p.Arguments[0].toStdString());
    const std::vector<std::string> own = ProjectFamilies(engine.doc);
    for (const std::string& family : own) std::cout << family << '\n';
    if (!p.IsSet("own"))
        for (const std::string& family : engine.renderer.Families())
            if (std::find(own.begin(), own.end(), family) == own.end()) std::cout << family << '\n';
    return exact ? kExact : kInexact;
}

}  // namespace vesk::cli
