// Run-time classes, message tables and strings: the framework's plain parts.
#include "framework/CmdTarget.h"
#include "framework/Exception.h"
#include "framework/String.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

class CBase : public CCmdTarget {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    std::vector<int> calls;
    void OnOne() { calls.push_back(1); }
    void OnTwo() { calls.push_back(2); }

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }
};
const CRuntimeClass CBase::runtimeClass{"CBase", sizeof(CBase), 0xFFFF, &CreateObjectOf<CBase>, &CCmdTarget::runtimeClass};
const MessageEntry CBase::messageEntries[] = {
    on::Command<&CBase::OnOne>(100),
    on::Command<&CBase::OnTwo>(200),
};
const MessageMap CBase::messageMap{&CCmdTarget::messageMap, messageEntries};

// Overrides 200, adds 300, and has no run-time class of its own.
class CDerived : public CBase {
public:
    void OnTwoAgain() { calls.push_back(22); }
    void OnThree() { calls.push_back(3); }

protected:
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }
};
const MessageEntry CDerived::messageEntries[] = {
    on::Command<&CDerived::OnTwoAgain>(200),
    on::Command<&CDerived::OnThree>(300),
};
const MessageMap CDerived::messageMap{&CBase::messageMap, messageEntries};

TEST(RuntimeClass, KindTestFollowsTheBaseChainAndClassesWithoutARecordAnswerWithTheBase)
{
    CDerived d;
    EXPECT_TRUE(d.IsKindOf(RuntimeClass<CBase>()));
    EXPECT_TRUE(d.IsKindOf(RuntimeClass<CCmdTarget>()));
    EXPECT_TRUE(d.IsKindOf(RuntimeClass<CObject>()));
    EXPECT_FALSE(d.IsKindOf(RuntimeClass<CException>()));
    EXPECT_STREQ(d.GetRuntimeClass()->m_lpszClassName, "CBase");
    EXPECT_EQ(CRuntimeClass::FromName("CBase"), RuntimeClass<CBase>());

    CObject* made = RuntimeClass<CBase>()->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(DynamicDowncast<CBase>(made), nullptr);
    delete made;
    EXPECT_EQ(RuntimeClass<CException>()->CreateObject(), nullptr);
}

TEST(MessageMap, DerivedEntriesWinAndUnhandledCommandsFallToTheBaseChain)
{
    CDerived d;
    for (UINT id : {100u, 200u, 300u}) EXPECT_TRUE(d.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(d.OnCmdMsg(400, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(d.calls, (std::vector<int>{1, 22, 3}));

    // Asking for a handler does not run it.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(d.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &d);
    EXPECT_EQ(d.calls.size(), 3u);
}

TEST(CommandUI, ACommandNobodyHandlesIsDisabledAndAHandledOneEnabled)
{
    class Recorder : public CCmdUI {
    public:
        std::vector<std::pair<UINT, BOOL>> states;
        void Enable(BOOL bOn) override
        {
            states.emplace_back(m_nID, bOn);
            CCmdUI::Enable(bOn);
        }
    };
    CDerived d;
    Recorder ui;
    for (UINT id : {300u, 999u}) {
        ui.m_nID = id;
        ui.DoUpdate(&d, TRUE);
    }
    EXPECT_EQ(ui.states, (std::vector<std::pair<UINT, BOOL>>{{300u, TRUE}, {999u, FALSE}}));
    // Probing for a handler ran none.
    EXPECT_TRUE(d.calls.empty());
}

TEST(String, BufferFilledInPlaceTakesItsLengthFromTheTerminatingZero)
{
    // The way the filters are written: a writable buffer of 255, printed into, released.
    CString filter = "old text that is longer";
    std::snprintf(filter.GetBuffer(255), 256, "ID= %d", -5);
    filter.ReleaseBuffer();
    EXPECT_EQ(filter, "ID= -5");
    EXPECT_EQ(filter.GetLength(), 6);
}

TEST(String, EditingOperationsStayInsideTheString)
{
    CString s = "9999";
    s.SetAt(1, 'x');
    s.SetAt(4, 'y');   // past the end: nothing
    s.SetAt(-1, 'z');  // before the start: nothing
    EXPECT_EQ(s, "9x99");
    EXPECT_EQ(s.GetAt(10), '\0');
    EXPECT_EQ(s.Left(99), "9x99");
    EXPECT_EQ(s.Left(-3), "");
    EXPECT_EQ(s.Mid(2), "99");
    EXPECT_EQ(s.Find('x'), 1);
    EXPECT_EQ(s.Find('q'), -1);
    CString copy = s;
    copy += 'a';
    EXPECT_EQ(s, "9x99");  // copied by value
    EXPECT_EQ(CString("Bmp").CompareNoCase("BMP"), 0);
    CString ext = "bMp";
    ext.MakeUpper();
    EXPECT_EQ(ext, "BMP");
}

TEST(Exceptions, TheNewHandlerTurnsAFailedAllocationIntoTheMemoryException)
{
    EXPECT_TRUE(AfxNewHandlerInstalled());
    // The sanitizer's operator new reports a failed allocation itself, without the new-handler.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer handles failed allocations itself";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer handles failed allocations itself";
#endif
#endif
    // Far beyond what any allocator gives, so operator new fails and the handler runs.
    const std::size_t huge = static_cast<std::size_t>(1) << 62;
    bool caught = false;
    try {
        // Called directly: a new-expression whose result is unused may be optimised away.
        void* p = ::operator new(huge);
        ::operator delete(p);
    } catch (const CMemoryException& e) {
        caught = e.IsKindOf(RuntimeClass<CException>()) != FALSE;
    }
    EXPECT_TRUE(caught);
}

}  // namespace
