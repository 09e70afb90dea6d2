// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of the window through MSAA, asked as one asks: the object a window
// answers for its client area (AccessibleObjectFromWindow) and the children it lists.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "WindowFixture.h"
#include "batching/WideText.h"
#include "form/FormText.h"

namespace {

struct Read {
    bool answered = false;
    long role = 0;
    long state = 0;
    std::wstring name;
    std::wstring description;
    std::wstring value;
    std::wstring defaultAction;
};

std::wstring taken(BSTR text) {
    std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"";
    ::SysFreeString(text);
    return out;
}

// The object for the window's client area (or its frame), released by the caller.
IAccessible* objectOf(HWND window, LONG part = OBJID_CLIENT) {
    IAccessible* object = nullptr;
    if (::AccessibleObjectFromWindow(window, static_cast<DWORD>(part), __uuidof(IAccessible),
                                     reinterpret_cast<void**>(&object)) != S_OK) {
        return nullptr;
    }
    return object;
}

Read readOf(IAccessible* object) {
    Read read;
    if (object == nullptr) {
        return read;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    VARIANT state{};
    BSTR text = nullptr;
    read.answered = object->get_accRole(self, &role) == S_OK && role.vt == VT_I4;
    read.role = role.vt == VT_I4 ? role.lVal : 0;
    if (object->get_accState(self, &state) == S_OK && state.vt == VT_I4) {
        read.state = state.lVal;
    }
    if (object->get_accName(self, &text) == S_OK) {
        read.name = taken(text);
    }
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK) {
        read.description = taken(text);
    }
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) {
        read.value = taken(text);
    }
    text = nullptr;
    if (object->get_accDefaultAction(self, &text) == S_OK) {
        read.defaultAction = taken(text);
    }
    return read;
}

Read readOf(HWND window, LONG part = OBJID_CLIENT) {
    IAccessible* object = objectOf(window, part);
    const Read read = readOf(object);
    if (object != nullptr) {
        object->Release();
    }
    return read;
}

// The windows among the children the object lists, as a screen reader walks them.
std::vector<HWND> childWindows(HWND parent, LONG part = OBJID_CLIENT) {
    std::vector<HWND> found;
    IAccessible* object = objectOf(parent, part);
    if (object == nullptr) {
        return found;
    }
    LONG count = 0;
    object->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(std::max<LONG>(count, 0)));
    LONG obtained = 0;
    if (count > 0) {
        ::AccessibleChildren(object, 0, count, children.data(), &obtained);
    }
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        IAccessible* inner = nullptr;
        HWND window = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
            child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                           reinterpret_cast<void**>(&inner)) == S_OK) {
            if (::WindowFromAccessibleObject(inner, &window) == S_OK && window != nullptr) {
                found.push_back(window);
            }
            inner->Release();
        }
        ::VariantClear(&child);
    }
    object->Release();
    return found;
}

bool holds(const std::vector<HWND>& windows, HWND window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

void expectNamedFromTheForm(HWND box, ControlId id) {
    const form::AccessibleText& text = form::accessibleText(id);
    const Read read = readOf(box);
    EXPECT_TRUE(read.answered);
    EXPECT_EQ(batching::toUtf8(read.name), text.name);
    EXPECT_EQ(batching::toUtf8(read.description), text.description);
    EXPECT_EQ(read.state & STATE_SYSTEM_INVISIBLE, 0);
}

using ScreenReaderReads = EitherKindOfBox;

// The names and descriptions are the form's, in either kind of box; the system's edit, which a
// screen reader gets, reads as editable text whose value is the box's text.
TEST_P(ScreenReaderReads, TheBoxesByTheirNamesAndDescriptions) {
    setMemo1("http://a/1\r\n中文.zip");
    expectNamedFromTheForm(form_->Memo1.handle(), kMemo1);
    expectNamedFromTheForm(form_->Memo2.handle(), kMemo2);
    if (GetParam() == MemoBox::Kind::SystemEdit) {
        const Read read = readOf(form_->Memo1.handle());
        EXPECT_EQ(read.role, ROLE_SYSTEM_TEXT);
        EXPECT_EQ(read.value, L"http://a/1\r\n中文.zip");
        EXPECT_EQ(read.state & STATE_SYSTEM_READONLY, 0);
    }
}

// A screen reader starting or stopping makes the boxes again in the other kind: they keep their
// names.
TEST_P(ScreenReaderReads, TheBoxesByTheirNamesOnceMadeInTheOtherKind) {
    reportScreenReader(GetParam() == MemoBox::Kind::Scintilla);
    ::SendMessageW(form_->Handle, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0);
    ASSERT_NE(form_->Memo1.kind(), GetParam());
    expectNamedFromTheForm(form_->Memo1.handle(), kMemo1);
    expectNamedFromTheForm(form_->Memo2.handle(), kMemo2);
}

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(ScreenReaderReads);

using ScreenReaderTree = WindowFixture;

// The hidden edits keep the counters and the version, out of the tree; so is the page not
// chosen. Everything shown is there.
TEST_F(ScreenReaderTree, LeavesOutWhatTheWindowDoesNotShow) {
    const std::vector<HWND> onForm = childWindows(form_->Handle);
    for (HWND shown : {form_->TabSheet1, form_->Label2, form_->Button1, form_->Button2,
                       form_->PageControl1, form_->StatusBar1}) {
        EXPECT_TRUE(holds(onForm, shown)) << ::GetDlgCtrlID(shown);
    }
    EXPECT_FALSE(holds(onForm, form_->Edit_SoftVer));
    EXPECT_FALSE(holds(onForm, form_->TabSheet2));
    const std::vector<HWND> onPage = childWindows(form_->TabSheet1);
    for (HWND shown :
         {form_->Memo1.handle(), form_->Button3, form_->Memo2.handle(), form_->Button4}) {
        EXPECT_TRUE(holds(onPage, shown)) << ::GetDlgCtrlID(shown);
    }
    EXPECT_FALSE(holds(onPage, form_->Edit1));
    EXPECT_FALSE(holds(onPage, form_->Edit2));
    // A page reads as one, by its tab's caption.
    const Read work = readOf(form_->TabSheet1);
    EXPECT_EQ(work.role, ROLE_SYSTEM_PROPERTYPAGE);
    EXPECT_EQ(work.name, batching::toWide(form::kSoftName));
    EXPECT_EQ(readOf(form_->TabSheet2).name, batching::toWide(kTabSheet2Caption));
    // The children listed are as many as the count says, as a screen reader takes them.
    IAccessible* page = objectOf(form_->TabSheet1);
    ASSERT_NE(page, nullptr);
    LONG count = 0;
    EXPECT_EQ(page->get_accChildCount(&count), S_OK);
    EXPECT_EQ(static_cast<std::size_t>(count), onPage.size());
    page->Release();
    // The hidden controls keep their part: the counters and the version are there to read.
    EXPECT_EQ(textOf(form_->Edit1), L"0");
    EXPECT_EQ(textOf(form_->Edit_SoftVer), batching::toWide(PELLORAN_VERSION_TEXT));

    // On 关于, its page is there and the work's page is not.
    TabCtrl_SetCurSel(form_->PageControl1, 1);
    NMHDR change{form_->PageControl1, static_cast<UINT_PTR>(kPageControl1),
                 static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(form_->Handle, WM_NOTIFY, kPageControl1, reinterpret_cast<LPARAM>(&change));
    const std::vector<HWND> onAbout = childWindows(form_->Handle);
    EXPECT_TRUE(holds(onAbout, form_->TabSheet2));
    EXPECT_FALSE(holds(onAbout, form_->TabSheet1));
}

// 作者博客 is a link named by its caption, which a screen reader opens as a click does.
TEST_F(ScreenReaderTree, ReadsTheBlogLabelAsALinkThatOpens) {
    const Read read = readOf(form_->Label2);
    EXPECT_EQ(read.role, ROLE_SYSTEM_LINK);
    EXPECT_EQ(read.name, batching::toWide(formControl(kLabel2).caption));
    EXPECT_EQ(read.state & (STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE),
              STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE);
    EXPECT_FALSE(read.defaultAction.empty());

    IAccessible* link = objectOf(form_->Label2);
    ASSERT_NE(link, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(link->accDoDefaultAction(self), S_OK);
    link->Release();
    testing_support::runPostedMessages();
    EXPECT_EQ(opened_, std::vector<std::wstring>{batching::toWide(
                           "http://" PELLORAN_BLOG_HOST "/?qq=Pelloran" PELLORAN_VERSION_TEXT)});
}

// The window is a window named by its caption, its client area among its children, on Windows
// and where the system gives no window object of its own (Wine).
TEST_F(ScreenReaderTree, ReadsTheWindowAsAFrameNamedByItsCaption) {
    const Read frame = readOf(form_->Handle, OBJID_WINDOW);
    EXPECT_EQ(frame.role, ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(frame.name, textOf(form_->Handle));
    EXPECT_EQ(frame.name, batching::toWide("Pelloran" PELLORAN_VERSION_TEXT));
    IAccessible* object = objectOf(form_->Handle, OBJID_WINDOW);
    ASSERT_NE(object, nullptr);
    LONG count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    std::vector<VARIANT> children(static_cast<std::size_t>(std::max<LONG>(count, 0)));
    LONG obtained = 0;
    if (count > 0) {
        ::AccessibleChildren(object, 0, count, children.data(), &obtained);
    }
    bool client = false;
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        IAccessible* inner = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr &&
            child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                           reinterpret_cast<void**>(&inner)) == S_OK) {
            const Read read = readOf(inner);
            client = client || (read.role == ROLE_SYSTEM_CLIENT && read.name == frame.name);
            inner->Release();
        }
        ::VariantClear(&child);
    }
    object->Release();
    EXPECT_TRUE(client);
}

} // namespace
