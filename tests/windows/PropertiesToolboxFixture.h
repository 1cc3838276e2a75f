#pragma once
// The real Properties toolbox on a document with the real renderer, shown
// without a modal loop, with scripted answers to its questions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "document/Commands.h"
#include "document/Document.h"
#include "document/Undo.h"
#include "prompts/Prompts.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"
#include "toolboxes/PrototypeTBUnit.h"

namespace vesk {

struct PropertiesToolboxTest : ::testing::Test {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    ScriptedPrompts prompts;
    TPrototypeTB box{nullptr, doc, prompts};
    QTemporaryDir dir;
    int changes = 0;  // OnElementChanged calls

    void SetUp() override {
        InitializeDocument(doc);
        box.OnElementChanged = [this] { ++changes; };
    }
    void TearDown() override { box.hide(); }

    // Runs setup lines and forgets them, as if the document had been opened.
    void Setup(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) RunCommand(doc, line);
        Forget();
    }
    void Forget() {
        doc.History.clear();
        doc.Undo.UndoCount = doc.Undo.RedoCount = 0;
        doc.MarkSaved();
    }
    // What the main window does: capture at the press that selected the
    // element, choose the page, load, show (here without a modal loop).
    void Open(int page = -1) {
        CaptureState(doc);
        box.ShowPage(page);
        box.LoadFromElement();
        box.show();
        QApplication::processEvents();
    }
    TElement& Sel() { return doc.Elements[doc.Selected]; }
    std::vector<std::string> Lines() const { return doc.History; }
    // Adds a picture element of w x h and selects it.
    int AddPicture(int w = 40, int h = 30) {
        QImage image(w, h, QImage::Format_RGBA8888);
        image.fill(Qt::blue);
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(doc.ElementCount));
        image.save(path);
        RunCommand(doc, "load " + path.toStdString());
        return doc.Selected;
    }
};

}  // namespace vesk
