// Every #include of the editor's own headers points down the layers: a file
// may include from its own folder and from the folders its layer is built
// on, never from a folder above it. Qt stays out of the Qt-free layers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each folder of src/ and the folders it may include from (besides itself).
const std::map<std::string, std::set<std::string>>& Layers() {
    static const std::map<std::string, std::set<std::string>> layers = {
        {"raster", {}},
        {"document", {"raster"}},
        {"canvas", {"raster", "document"}},
        {"render", {"raster", "document", "canvas"}},
        {"prompts", {}},
        {"toolboxes", {"raster", "document", "canvas", "render", "prompts"}},
        {"io", {"raster", "document", "canvas", "render", "prompts"}},
        {"editor", {"raster", "document", "canvas", "render", "prompts", "toolboxes", "io"}},
        {"cli", {"raster", "document", "canvas", "render"}},
        {"app", {"raster", "document", "canvas", "render", "prompts", "toolboxes", "io", "editor"}},
    };
    return layers;
}

const std::set<std::string> kWithoutQt = {"raster", "document", "canvas"};

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;  // as written between the quotes or brackets
    bool angled;
};

std::vector<Include> IncludesOf(const fs::path& src, const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, include))
            found.push_back({fs::relative(file, src).generic_string(), line, m[2], m[1] == "<"});
    }
    return found;
}

// The layer rule broken by each include, as "file:line: message".
std::vector<std::string> LayerFaults(const fs::path& src) {
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const std::string folder = fs::relative(path, src).begin()->string();
        const auto layer = Layers().find(folder);
        if (layer == Layers().end()) {
            if (path.parent_path() != src) faults.push_back(path.string() + ": a folder with no layer");
            continue;
        }
        for (const Include& inc : IncludesOf(src, path)) {
            const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
            if (inc.angled) {
                if (kWithoutQt.count(folder) && inc.target.rfind("Q", 0) == 0)
                    faults.push_back(where + folder + " is without Qt but includes <" + inc.target + ">");
                continue;
            }
            const auto slash = inc.target.find('/');
            if (slash == std::string::npos) continue;  // generated or same-folder headers
            const std::string from = inc.target.substr(0, slash);
            if (from != folder && !layer->second.count(from))
                faults.push_back(where + folder + " includes from " + from + ", a layer it is not built on");
        }
    }
    return faults;
}

TEST(IncludeLayers, EveryIncludePointsDown) {
    const auto faults = LayerFaults(fs::path(VESK_SOURCE_DIR) / "src");
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The check itself finds an include that points up, and Qt in a Qt-free layer.
TEST(IncludeLayers, FindsAnIncludeFromAbove) {
    const fs::path src = fs::temp_directory_path() / ("vesk-layers-" + std::to_string(::getpid()));
    fs::create_directories(src / "document");
    fs::create_directories(src / "render");
    std::ofstream(src / "document" / "Up.h") << "#include \"render/Compositor.h\"\n#include <QImage>\n";
    std::ofstream(src / "render" / "Down.h") << "#include \"document/Up.h\"\n#include <QImage>\n";
    const auto faults = LayerFaults(src);
    fs::remove_all(src);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("document/Up.h:1: document includes from render"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("document/Up.h:2: document is without Qt"), std::string::npos) << faults[1];
}

}  // namespace
