// A replay draws a text once for each run of its look lines; every other
// line, and every edit, sees it drawn.
#include "Fixture.h"
#include "document/Project.h"

namespace vesk::test {
namespace {

using Log = std::vector<std::string>;

// Logs each drawing with the line the replay was at.
class LoggingRenderer : public CountingRenderer {
public:
    void RenderElement(Document& doc, int i) override {
        Note("draw", i);
        CountingRenderer::RenderElement(doc, i);
    }
    void UpdateShadow(Document& doc, int i) override {
        Note("shadow", i);
        CountingRenderer::UpdateShadow(doc, i);
    }
    void RecomposeElement(Document&, int i) override { Note("recompose", i); }
    void Note(const char* what, int i) {
        log.push_back(std::string(what) + " " + std::to_string(i) + (at ? " @" + std::to_string(*at) : ""));
    }
    const size_t* at = nullptr;
    Log log;
};

struct HeldDraws : DocTest {
    LoggingRenderer logging;
    Document replayed{Services{codec, logging, host}};
    HeldDraws() { InitializeDocument(replayed); }

    // The lines replayed as opening a project does.
    Log Replay(const std::vector<std::string>& lines) {
        OpenReport report;
        logging.at = &report.CurrentLine;
        logging.log.clear();
        replayed.History = lines;
        ReplayHistory(replayed, &report);
        logging.at = nullptr;
        return logging.log;
    }
};

const std::vector<std::string> kLooks = {
    "text Hi", "style 20 0 0 0 0 A", "textbox 100 50 1 0", "textfit 10 2", "textspacing 120 5", "outline 2 255",
};

TEST_F(HeldDraws, ARunOfLookLinesDrawsItsTextOnceAtItsLastLine) {
    const Log log = Replay(kLooks);
    EXPECT_EQ(log, (Log{"draw 0 @1", "draw 0 @6", "recompose 0 @0"}));  // "text" draws its default face
    EXPECT_EQ(logging.drawn.Box, replayed.Elements[0].Box);
    EXPECT_EQ(logging.drawn.Font, replayed.Elements[0].Font);
    // Interactively, and in lines executed one by one, each line draws.
    for (const std::string& line : kLooks) RunCommand(doc, line);
    EXPECT_EQ(renderer.calls["render"], int(kLooks.size()));
    EXPECT_EQ(E(0).Box, replayed.Elements[0].Box);
    EXPECT_EQ(E(0).Width, replayed.Elements[0].Width);
    EXPECT_EQ(E(0).Height, replayed.Elements[0].Height);
    logging.log.clear();
    for (const std::string& line : kLooks) ExecuteCommand(replayed, line, false);
    EXPECT_EQ(logging.log.size(), kLooks.size());
}

TEST_F(HeldDraws, EveryOtherLineSeesTheTextDrawn) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        Log log;
    } cases[] = {
        {"a line between the looks",
         {"text Hi", "style 20 0 0 0 0 A", "textbox 100 0 0 0", "shadow 1 1 0 0", "textfit 10 2"},
         {"draw 0 @1", "draw 0 @3", "shadow 0 @4", "draw 0 @5", "recompose 0 @0"}},
        {"looks of two texts in turn",
         {"text A", "style 20 0 0 0 0 A", "text B", "style 24 0 0 0 0 A", "textbox 100 0 0 0 0", "outline 1 0 1"},
         {"draw 0 @1", "draw 0 @2", "draw 1 @3", "draw 1 @4", "draw 0 @5", "draw 1 @6", "recompose 0 @0",
          "recompose 1 @0"}},
        {"looks of a shape",
         {"create 4 0 0 10 10 0 0", "style 20 0 0 0 0 A", "outline 1 0"},
         {"draw 0 @1", "draw 0 @2", "recompose 0 @0"}},
        {"a look line that is abandoned",
         {"text Hi", "style 20 0 0 0 0 A", "textfit 10"},
         {"draw 0 @1", "draw 0 @2", "recompose 0 @3"}},  // the line it stopped at
        {"a look line for an element out of the table",
         {"text Hi", "style 20 0 0 0 0 A", "textbox 10 10 0 0 7", "textfit 1 1"},
         {"draw 0 @1", "draw 0 @2", "draw 0 @4", "recompose 0 @0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Replay(c.lines), c.log);
    }
    EXPECT_FALSE(replayed.HoldsTextDraws);
}

}  // namespace
}  // namespace vesk::test
