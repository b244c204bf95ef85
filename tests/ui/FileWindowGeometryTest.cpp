// Window state read from a project file: sizes and places of any value fit the screen before
// a window takes them.
#include "MainFormFixture.h"

#include "editor/Editor_Form.h"
#include "project/Project.h"
#include "ui/Explorer_Form.h"
#include "ui/Forms.h"
#include "ui/Main_Form.h"
#include "ui/Navigator_Form.h"
#include "ui/DataTypes_Form.h"
#include "ui/Declarations_Form.h"
#include "ui/Functions_Form.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <tuple>

namespace {

using FileWindowGeometryTest = MainFormFixture;

// Every window a project file places, with the given size and place attributes; the code
// editor's size is AEditorSize (its values are read in any range).
QByteArray ProjectWithWindows(const QByteArray &ASize, const QByteArray &APlace,
                              const QByteArray &AEditorSize)
{
    // The attributes are glued into one start tag, so each group ends in a space that parts it
    // from the next one.
    QByteArray window;
    // These three prefixes get a place and a height but no width; the loop leaves the width of
    // "var_" to the line after it.
    for (const char *prefix : {"func_", "struct_", "var_"})
        window += QByteArray(prefix) + "win_show=\"1\" " + prefix + "win_x=\"" + APlace + "\" " +
                  prefix + "win_y=\"" + APlace + "\" " + prefix + "win_h=\"" + ASize + "\" ";
    window += "var_win_w=\"" + ASize + "\" ";
    // The first letter tells the two prefixes apart: 's' of "src_" takes AEditorSize for width and
    // height, 't' of "tree_" takes ASize.
    for (const char *prefix : {"src_", "tree_"})
        window += QByteArray(prefix) + "win_show=\"1\" " + prefix + "win_x=\"" + APlace + "\" " +
                  prefix + "win_y=\"" + APlace + "\" " + prefix + "win_w=\"" +
                  (prefix[0] == 's' ? AEditorSize : ASize) + "\" " + prefix + "win_h=\"" +
                  (prefix[0] == 's' ? AEditorSize : ASize) + "\" ";
    window += "src_win_sel_start=\"0\" nav_win_show=\"1\" nav_win_x=\"" + APlace +
              "\" nav_win_y=\"" + APlace + "\" nav_win_width=\"" + ASize + "\" nav_win_height=\"" +
              ASize + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project language=\"Pascal\" " + window +
           "><pages><page name=\"mainPage#!\" hScrollRange=\"800\" vScrollRange=\"600\" "
           "hScrollPos=\"0\" vScrollPos=\"0\"/></pages></project>\n";
}

TEST_F(FileWindowGeometryTest, HugeAndNegativeWindowSizesFitTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases go beyond the screen on both sides, and then below any usable size at an ordinary
    // place. The editor sizes 2147483647 and -2147483648 are the ends of a 32-bit int, where
    // adding a place to a size would overflow.
    const QList<std::tuple<QByteArray, QByteArray, QByteArray>> cases{
        {"1000000", "1000000", "2147483647"},
        {"1000000", "-1000000", "-2147483648"},
        {"-5", "5", "0"}};
    for (const auto &[size, place, editorSize] : cases) {
        // The path is the same in each pass; opening for writing only empties the file of the case
        // before.
        const QString path = TempPath(QStringLiteral("windows.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProjectWithWindows(size, place, editorSize));
        // Closing flushes the buffered text, so that OpenProject reads the whole document.
        file.close();
        ASSERT_TRUE(FForm->OpenProject(path)) << size.constData();
        const QList<QWidget *> windows{GetEditorForm(),    GetExplorerForm(),
                                       GetNavigatorForm(), GetDeclarationsForm(),
                                       GetFunctionsForm(), GetDataTypesForm()};
        for (QWidget *window : windows) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
            // geometry() leaves out the window frame. The top left corner must lie on the screen,
            // while width and height are compared with the screen's by themselves.
            const QRect bounds = window->geometry();
            // A frame the platform draws on first showing may reach beyond the screen's edge.
            EXPECT_TRUE(screen.contains(bounds.topLeft()) && bounds.width() <= screen.width() &&
                        bounds.height() <= screen.height())
                << window->objectName().toStdString() << ' ' << size.constData() << ": "
                << bounds.x() << ',' << bounds.y() << ' ' << bounds.width() << 'x'
                << bounds.height();
            // The lower limits matter for "-5" and "0": a window shrunk to nothing would pass the
            // checks against the screen.
            EXPECT_GE(bounds.width(), 120);
            EXPECT_GE(bounds.height(), 80);
        }
        // No answers a question about saving, should closing ask one, so that the next case starts
        // without this project.
        Dialogs().MessageAnswers = {TMsgResult::No};
        FForm->CloseProject();
    }
}

} // namespace
