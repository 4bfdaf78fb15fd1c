// The running program in the test process: the application object's start-up on a private ODBC
// configuration and profile folder, real widgets under the offscreen platform.
#pragma once

#include "app/BmpApp.h"
#include "app/BmpDoc.h"
#include "app/BmpFrm.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs `step` from inside the next modal loop, once `ready` says its window is there.
inline void WhenReady(std::function<bool()> ready, std::function<void()> step)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, ready, step] {
        if (!ready()) return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start(10);
}

inline QWidget* TopLevelTitled(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

// Puts a name into the file dialog's name field and presses Enter. (Typed key by key, the name would
// open the field's completion popup, which then takes the Enter key.)
inline void AnswerFileDialog(const std::string& path)
{
    WhenReady([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
              [path] {
                  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  edit->setText(QString::fromStdString(path));
                  QTest::keyClick(edit, Qt::Key_Return);
              });
}

class ShellTest : public ::testing::Test {
protected:
    // Subclasses may add data sources or arguments before the program starts.
    virtual void BeforeStart() {}

    void SetUp() override
    {
        dir = testsupport::MakeTempDir("shell");
        odbc = std::make_unique<testsupport::OdbcEnvironment>(dir, true);
        BeforeStart();
        argv.clear();
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        argc = static_cast<int>(args.size());
        ASSERT_TRUE(AfxWinInit(argc, argv.data()));
        ASSERT_TRUE(theApp.InitInstance());
        ASSERT_NE(Frame(), nullptr);
        QWidget* w = FrameWidget();
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        Settle();
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd != nullptr) theApp.m_pMainWnd->SendMessage(WM_CLOSE);
        Settle();
        theApp.ExitInstance();
        AfxWinTerm();
    }

    // Runs a real event loop for a while: posted messages, paints and idle time all happen, as
    // they do in the program's own loop.
    static void Settle(int ms = 30)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Runs the event loop until the condition holds or two seconds pass.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 2000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Settle(5);
        }
        return true;
    }

    static CBmpFrm* Frame() { return DynamicDowncast<CBmpFrm>(theApp.m_pMainWnd); }
    static CBmpDoc* Document() { return DynamicDowncast<CBmpDoc>(Frame()->GetActiveDocument()); }

    // The top-level widget showing the main window.
    static QWidget* FrameWidget()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QMenuBar*>() != nullptr) return w;
        return nullptr;
    }
    static QMenuBar* MenuBar() { return FrameWidget()->findChild<QMenuBar*>(); }
    static QMenu* Popup(const QString& title)
    {
        for (QAction* a : MenuBar()->actions())
            if (a->text() == title) return a->menu();
        return nullptr;
    }
    static QString Pane(int index)
    {
        auto* pane = FrameWidget()->findChild<QLabel*>(QStringLiteral("pane%1").arg(index));
        return pane == nullptr ? QStringLiteral("<none>") : pane->text();
    }
    // Keys go to the widget that has the keyboard focus, as a person's keys would.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Activation after a window closes arrives through the window system, a little later.
        WaitFor([] { return QApplication::activeWindow() != nullptr; });
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) target = QApplication::activeWindow();
        QTest::keyClick(target, key, modifiers);
    }

    std::string dir;
    std::unique_ptr<testsupport::OdbcEnvironment> odbc;
    std::vector<std::string> args{"zelmar"};

private:
    int argc = 0;
    std::vector<char*> argv;
};
