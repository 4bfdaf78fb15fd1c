// The framework's own texts: prompts of its standard commands and its messages. A program's string
// table is searched first and may replace any of them.
#include "framework/Resource.h"
#include "platform/user/Resources.h"

namespace {

// Command entries hold two fields split by a newline: a full prompt, then a short name.
// ID_FILE_NEW gives "Start a new document" and "New". The window titles and messages have one
// field. Three texts carry %1, the place for a file name or a number, so a program that replaces
// one of them should keep the %1 or that detail has nowhere to appear. The ID_INDICATOR_ numbers
// have no entry here, so a status bar with indicator panes depends on the program's own strings.
constexpr StringResource kStrings[] = {
    {ID_FILE_NEW, "Start a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the current document\nClose"},
    {ID_FILE_SAVE, "Save the current document\nSave"},
    {ID_FILE_SAVE_AS, "Save the current document under a new name\nSave As"},
    {ID_EDIT_CLEAR, "Remove the selection\nDelete"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Move the selection to the clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert the clipboard's contents\nPaste"},
    {ID_EDIT_UNDO, "Take back the last change\nUndo"},
    {ID_APP_ABOUT, "Show the program's name and version\nAbout"},
    {ID_APP_EXIT, "Leave the program, offering to save documents first\nExit"},
    {ID_NEXT_PANE, "Move to the next pane of the window\nNext Pane"},
    {ID_PREV_PANE, "Move to the previous pane of the window\nPrevious Pane"},
    {AFX_IDW_TOOLBAR, "Show or hide the toolbar\nToolbar"},
    {AFX_IDW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_MEMORY_EXCEPTION, "Out of memory."},
    {AFX_IDP_NO_ERROR_AVAILABLE, "An unexpected error has occurred."},
    {AFX_IDP_INVALID_FILENAME, "Invalid file name."},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_ERROR, "Cannot access the file %1."},
    {AFX_IDP_INTERNAL_FAILURE, "An internal error has occurred."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDP_NO_DISPLAY, "The program needs a display: no window system could be reached."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

// Being a namespace-scope object, this puts the table in place without a call from the program.
// kStrings is constexpr, so its entries are complete before any constructor runs, whatever order
// the files are initialised in. The Framework order is what lets a program's string of the same
// number win. A linker may leave an object file out of a static library's program when nothing
// names a symbol in it, and then these texts would be missing.
const platform::ResourceRegistration g_registration{ResourceModule{kStrings}, platform::ResourceOrder::Framework};

}  // namespace

namespace afx {
// Referenced from the application class so the table is always linked.
const void* FrameworkStrings() { return &g_registration; }
}  // namespace afx
