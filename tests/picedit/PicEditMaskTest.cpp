// Attaching, the mask language and its stored form, the predefined masks, reading the value, and
// the character classes.
#include "tests/picedit/PicEditFixture.h"

namespace picedit_test {
namespace {

constexpr char kPhone[] = "(999) 999-9999";

// A stored mask written readably: '#' stands for an editable byte of class c as "#c".
std::string Stored(const std::string& readable)
{
    std::string out;
    for (std::size_t i = 0; i < readable.size(); ++i) {
        if (readable[i] == '#' && i + 1 < readable.size()) out += static_cast<char>(static_cast<unsigned char>(readable[++i]) + 0x80);
        else out += readable[i];
    }
    return out;
}

TEST_F(PicEditTest, TheClassRecordIsRegisteredWithoutACreationStep)
{
    const CRuntimeClass* record = CRuntimeClass::FromName("CPicEdit");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, pic.GetRuntimeClass());
    EXPECT_EQ(record->m_pBaseClass, RuntimeClass<CEdit>());
    EXPECT_EQ(record->CreateObject(), nullptr);
    EXPECT_TRUE(pic.IsKindOf(RuntimeClass<CWnd>()));
}

TEST_F(PicEditTest, ThePhoneMaskShowsItsLiteralsAndPutsTheCaretOnTheFirstDigit)
{
    ASSERT_NE(Attach(pic), nullptr);
    ::SetWindowText(pic.m_hWnd, "old text");
    ::SendMessage(pic.m_hWnd, EM_SETMODIFY, TRUE, 0);
    ASSERT_TRUE(pic.SetMask(kPhone));
    EXPECT_EQ(pic.m_strMask.str(), Stored("(#9#9#9) #9#9#9-#9#9#9#9"));
    EXPECT_EQ(static_cast<unsigned char>(pic.m_strMask.GetAt(1)), 0xB9);
    EXPECT_EQ(Text(), "(   )    -    ");
    EXPECT_EQ(Selection(), (Sel{1, 1}));
    EXPECT_FALSE(Send(EM_GETMODIFY));
    for (int p : {0, 4, 5, 9}) EXPECT_TRUE(pic.IsLiteral(pic.m_strMask.GetAt(p))) << p;
    for (int p : {1, 2, 3, 6, 7, 8, 10, 11, 12, 13}) EXPECT_FALSE(pic.IsLiteral(pic.m_strMask.GetAt(p))) << p;
}

struct EncodeCase {
    const char* mask;
    const char* stored;  // readable form, see Stored
    const char* display;
};

TEST_F(PicEditTest, MasksAreEncodedWithEscapesAndCaseSensitiveMaskCharacters)
{
    const EncodeCase cases[] = {
        {"9ANLUX", "#9#A#N#L#U#X", "      "},
        {"/99", "9#9", "9 "},            // an escaped mask character is a literal
        {"//9", "/#9", "/ "},            // two escapes give one literal slash
        {"99/", "#9#9", "  "},           // a trailing escape is dropped
        {"/", "", ""},
        {"x9anlu", "x#9anlu", "x anlu"}, // lower-case letters are literals
        {"a/-b", "a-b", "a-b"},          // escaping a plain literal keeps it
        {"///9/X", "/9X", "/9X"},
        {"", "", ""},
    };
    ASSERT_NE(Attach(pic), nullptr);
    for (const EncodeCase& c : cases) {
        ASSERT_TRUE(pic.SetMask(c.mask));
        EXPECT_EQ(pic.m_strMask.str(), Stored(c.stored)) << c.mask;
        EXPECT_EQ(Text(), c.display) << c.mask;
    }
}

TEST_F(PicEditTest, AnEscapedDigitCannotBeTypedOver)
{
    ASSERT_NE(Attach(pic), nullptr);
    ASSERT_TRUE(pic.SetMask("9/99"));
    SetSel(0, 0);
    Type("123");
    EXPECT_EQ(Text(), "192");
    EXPECT_EQ(Beeps(), 1u);  // the third digit finds no position left
}

struct CharCase {
    char cls;
    char in;
    bool accepted;
    char out;
};

TEST_F(PicEditTest, EachClassAcceptsAndConvertsItsCharacters)
{
    const CharCase cases[] = {
        {'9', '0', true, '0'},      {'9', '9', true, '9'},      {'9', 'a', false, 'a'},     {'9', ' ', false, ' '},
        {'A', 'q', true, 'q'},      {'A', 'Q', true, 'Q'},      {'A', '5', false, '5'},     {'A', '\xE9', false, '\xE9'},
        {'N', 'z', true, 'z'},      {'N', '7', true, '7'},      {'N', '-', false, '-'},     {'N', '\xC0', false, '\xC0'},
        {'L', 'Q', true, 'q'},      {'L', 'q', true, 'q'},      {'L', '1', false, '1'},
        {'U', 'q', true, 'Q'},      {'U', 'Z', true, 'Z'},      {'U', '@', false, '@'},     {'U', '[', false, '['},
        {'X', '\xE9', true, '\xE9'}, {'X', '\x01', true, '\x01'}, {'X', ' ', true, ' '},
    };
    ASSERT_NE(Attach(pic), nullptr);
    for (const CharCase& c : cases) {
        const CString mask(static_cast<char>(static_cast<unsigned char>(c.cls) + 0x80));
        char ch = c.in;
        EXPECT_EQ(pic.IsValidChar(0, &ch, mask) != FALSE, c.accepted) << c.cls << " " << int(c.in);
        EXPECT_EQ(ch, c.out) << c.cls << " " << int(c.in);
    }
    // Code 0 everywhere, a literal, a position outside the mask, and a byte of no known class.
    const CString all = Stored("#9#A#N#L#U#X-\xE9").c_str();
    for (int p = 0; p < 6; ++p) {
        char zero = '\0';
        EXPECT_FALSE(pic.IsValidChar(p, &zero, all)) << p;
    }
    char ch = 'x';
    EXPECT_FALSE(pic.IsValidChar(6, &ch, all));   // the literal '-'
    EXPECT_FALSE(pic.IsValidChar(7, &ch, all));   // 0xE9 written into the caller's mask
    EXPECT_FALSE(pic.IsValidChar(8, &ch, all));   // past the end
    EXPECT_FALSE(pic.IsValidChar(-1, &ch, all));
    EXPECT_FALSE(pic.IsValidChar(0, nullptr, all));
}

TEST_F(PicEditTest, TypedCharactersGoThroughTheirClasses)
{
    ASSERT_NE(Attach(pic), nullptr);
    ASSERT_TRUE(pic.SetMask("UULLx9"));
    SetSel(0, 0);
    Type("qRqRz5");
    // x is a literal: the caret jumps it and the z is refused there by the digit.
    EXPECT_EQ(Text(), "QRqrx5");
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(PicEditTest, ThePredefinedMasks)
{
    const char* templates[] = {"(   )    -    ",         "(   )    -     [    ]", "(   )    -     [     ]",
                               "   -  -    ",            "     ",                 "     -    ",
                               "     -      "};
    ASSERT_NE(Attach(pic), nullptr);
    for (int type = 1; type <= 7; ++type) {
        ASSERT_TRUE(pic.SetMaskType(type));
        EXPECT_EQ(Text(), templates[type - 1]) << type;
    }
    ASSERT_TRUE(pic.SetMaskType(5));
    Type("12");
    for (int type : {0, 8, -1}) {
        EXPECT_FALSE(pic.SetMaskType(type));
        EXPECT_EQ(Text(), "12   ");
        EXPECT_EQ(pic.m_strMask.GetLength(), 5);
    }
}

TEST_F(PicEditTest, GetTextReturnsTheEditablePositionsOnly)
{
    ASSERT_NE(Attach(pic), nullptr);
    ASSERT_TRUE(pic.SetMask(kPhone));
    Type("123");
    CString value;
    pic.GetText(value, FALSE);
    EXPECT_EQ(value.str(), "123       ");
    pic.GetText(value, TRUE);
    EXPECT_EQ(value.str(), "123");
    Type("4567890");
    pic.GetText(value, TRUE);
    EXPECT_EQ(value.str(), "1234567890");
}

TEST_F(PicEditTest, SubclassEditRefusesWhatIsNotAnEditOfADialog)
{
    CWnd plain;
    ASSERT_TRUE(plain.SubclassWindow(Item(IDCANCEL)));
    EXPECT_FALSE(pic.SubclassEdit(0, &dialog));
    EXPECT_FALSE(pic.SubclassEdit(kPicId, nullptr));
    EXPECT_FALSE(pic.SubclassEdit(kPicId, &plain));  // neither a dialog nor a form view
    EXPECT_FALSE(pic.SubclassEdit(999, &dialog));    // no such item
    EXPECT_FALSE(pic.SubclassEdit(static_cast<HWND>(nullptr)));
    HWND gone = ::CreateWindowEx(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, dialog.m_hWnd, nullptr, nullptr, nullptr);
    ::DestroyWindow(gone);
    EXPECT_FALSE(pic.SubclassEdit(gone));
    EXPECT_EQ(pic.m_hWnd, nullptr);

    // Once attached, the window keeps its text until a mask is set; a second object cannot attach.
    ::SetWindowText(Item(kPicId), "keep");
    ASSERT_TRUE(pic.SubclassEdit(kPicId, &dialog));
    EXPECT_EQ(Text(), "keep");
    EXPECT_FALSE(pic.m_bReadOnly);
    Probe second;
    EXPECT_FALSE(second.SubclassEdit(kPicId, &dialog));
    EXPECT_FALSE(second.SubclassEdit(Item(kPicId)));

    // By handle; the read-only style is taken over.
    Probe readOnly;
    ASSERT_TRUE(readOnly.SubclassEdit(Item(kReadOnlyId)));
    EXPECT_TRUE(readOnly.m_bReadOnly);
    plain.UnsubclassWindow();
}

// A parent whose record says it is a form view, as the framework's would.
class FormViewStandIn : public CWnd {
public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};
const CRuntimeClass FormViewStandIn::runtimeClass{"CFormView", sizeof(FormViewStandIn), 0xFFFF, nullptr, &CWnd::runtimeClass};

TEST_F(PicEditTest, AFormViewIsAParentToo)
{
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "PicEditTestView";
    RegisterClass(&wc);
    FormViewStandIn view;
    ASSERT_TRUE(view.Attach(::CreateWindowEx(0, "PicEditTestView", "", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr, nullptr, nullptr)));
    const HWND child = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_READONLY, 0, 0, 80, 20, view.m_hWnd,
                                        reinterpret_cast<HMENU>(std::intptr_t{7}), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(pic.SubclassEdit(7, &view));
    EXPECT_TRUE(pic.m_bReadOnly);
    ::DestroyWindow(view.Detach());
    EXPECT_EQ(pic.m_hWnd, nullptr);  // the window's end lets go of the control
}

// A derived control with its own prompt and character test: the handlers reach it through the table.
class OddDigits : public Probe {
public:
    OddDigits() { m_chPrompt = '_'; }
    BOOL IsValidChar(int nPos, char* pch, const CString& strMask) override
    {
        return CPicEdit::IsValidChar(nPos, pch, strMask) && (*pch - '0') % 2 == 1 ? TRUE : FALSE;
    }
};

TEST_F(PicEditTest, DerivedControlsReplaceThePrimitives)
{
    OddDigits odd;
    ASSERT_NE(Attach(odd), nullptr);
    ASSERT_TRUE(odd.SetMask("99-99"));
    EXPECT_EQ(TextOf(odd.m_hWnd), "__-__");
    ::SendMessage(odd.m_hWnd, EM_SETSEL, 0, 0);
    QTest::keyClicks(QApplication::focusWidget(), "1234");
    EXPECT_EQ(TextOf(odd.m_hWnd), "13-__");
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_TRUE(odd.SetText("5678", 3, FALSE, TRUE));
    EXPECT_EQ(TextOf(odd.m_hWnd), "13-57");
}

}  // namespace
}  // namespace picedit_test
