// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <utility>
#include <vector>

#include "Application.h"
#include "WindowText.h"

namespace accessible {
namespace {

constexpr UINT_PTR kSubclassId = 0x41;
// The window's description, found again when it is described anew.
constexpr wchar_t kDescriptionProperty[] = L"Pelloran.Accessible";

// MinGW's oleacc import library gives IID_IAccessible as a function's address, not the GUID:
// the interfaces are named by __uuidof throughout.
const IID& kAccessible = __uuidof(IAccessible);

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT answerText(const std::wstring& text, BSTR* out) {
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A child window hidden by its own style, whatever its parent's: a page not chosen, an edit the
// form keeps out of sight.
bool isHiddenWindow(const VARIANT& child) {
    if (child.vt != VT_DISPATCH || child.pdispVal == nullptr) {
        return false;
    }
    IAccessible* object = nullptr;
    if (child.pdispVal->QueryInterface(kAccessible, reinterpret_cast<void**>(&object)) != S_OK) {
        return false;
    }
    HWND window = nullptr;
    const bool known = ::WindowFromAccessibleObject(object, &window) == S_OK && window != nullptr;
    object->Release();
    return known && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) == 0;
}

// The system's object for the window, answering with the description's parts where it gives
// them; its children listed by itself where some are left out or the system lists none.
class Object final : public IAccessible, public IEnumVARIANT, public IOleWindow {
  public:
    Object(HWND window, IAccessible* system, Description description)
        : window_(window), system_(system), description_(std::move(description)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == kAccessible) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IEnumVARIANT)) {
            *out = static_cast<IEnumVARIANT*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long left = --references_;
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch, as the system's
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return system_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* error,
                                     UINT* wrongArgument) override {
        return system_->Invoke(id, iid, locale, flags, parameters, result, error, wrongArgument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        if (!listsOwnChildren()) {
            return system_->get_accChildCount(count);
        }
        *count = static_cast<LONG>(children().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (standsInForFrame() && child.vt == VT_I4 && child.lVal == 1) {
            return ::AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_CLIENT),
                                                __uuidof(IDispatch), reinterpret_cast<void**>(out));
        }
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (isSelf(child) && !description_.name.empty()) {
            return answerText(description_.name, name);
        }
        const HRESULT system = system_->get_accName(child, name);
        if (FAILED(system) && isSelf(child) && description_.frame) {
            return answerText(windowText(window_), name);
        }
        return system;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (isSelf(child) && !description_.description.empty()) {
            return answerText(description_.description, description);
        }
        return system_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr) {
            return E_POINTER;
        }
        const bool frameUnanswered = description_.frame && isSelf(child) && standsInForFrame();
        if (isSelf(child) && (description_.role != 0 || frameUnanswered)) {
            role->vt = VT_I4;
            role->lVal = description_.role != 0 ? description_.role : ROLE_SYSTEM_WINDOW;
            return S_OK;
        }
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr) {
            return E_POINTER;
        }
        HRESULT result = system_->get_accState(child, state);
        if (FAILED(result) && isSelf(child) && description_.frame) {
            state->vt = VT_I4;
            state->lVal = STATE_SYSTEM_FOCUSABLE |
                          (::IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE) |
                          (::GetForegroundWindow() == window_ ? STATE_SYSTEM_FOCUSED : 0);
            result = S_OK;
        }
        if (SUCCEEDED(result) && isSelf(child) && state->vt == VT_I4) {
            state->lVal |= description_.addedStates;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
        return system_->get_accFocus(focused);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return system_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (isSelf(child) && !description_.defaultAction.empty()) {
            return answerText(description_.defaultAction, action);
        }
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        const HRESULT system = system_->accLocation(left, top, width, height, child);
        RECT bounds{};
        if (FAILED(system) && isSelf(child) && description_.frame && left != nullptr &&
            top != nullptr && width != nullptr && height != nullptr &&
            ::GetWindowRect(window_, &bounds)) {
            *left = bounds.left;
            *top = bounds.top;
            *width = bounds.right - bounds.left;
            *height = bounds.bottom - bounds.top;
            return S_OK;
        }
        return system;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* found) override {
        return system_->accHitTest(x, y, found);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (isSelf(child) && !description_.defaultAction.empty()) {
            // Posted: the call comes from the screen reader, inside the message loop's wait.
            const HWND parent = ::GetParent(window_);
            ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window_), STN_CLICKED),
                           reinterpret_cast<LPARAM>(window_));
            return S_OK;
        }
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

    // IEnumVARIANT: the children, as AccessibleChildren reads them.
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        const std::vector<VARIANT>& all = children();
        ULONG given = 0;
        for (; given < wanted && next_ < all.size(); ++given, ++next_) {
            ::VariantInit(&out[given]);
            ::VariantCopy(&out[given], const_cast<VARIANT*>(&all[next_]));
        }
        if (fetched != nullptr) {
            *fetched = given;
        }
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        next_ += count;
        return next_ <= children().size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        forgetChildren();
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        system_->AddRef();
        auto* copy = new Object(window_, system_, description_);
        copy->next_ = next_;
        *out = copy;
        return S_OK;
    }

    // IOleWindow: the window, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  private:
    ~Object() {
        forgetChildren();
        system_->Release();
    }

    // The system lists no children of a window object it does not implement.
    bool standsInForFrame() const {
        LONG count = 0;
        return description_.frame && FAILED(system_->get_accChildCount(&count));
    }
    bool listsOwnChildren() const { return description_.leavesOutHidden || standsInForFrame(); }

    const std::vector<VARIANT>& children() {
        if (listed_) {
            return children_;
        }
        listed_ = true;
        if (standsInForFrame()) {
            VARIANT client{};
            if (::AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IDispatch),
                                             reinterpret_cast<void**>(&client.pdispVal)) == S_OK) {
                client.vt = VT_DISPATCH;
                children_.push_back(client);
            }
            return children_;
        }
        LONG count = 0;
        if (FAILED(system_->get_accChildCount(&count)) || count <= 0) {
            return children_;
        }
        std::vector<VARIANT> all(static_cast<std::size_t>(count));
        LONG obtained = 0;
        if (FAILED(::AccessibleChildren(system_, 0, count, all.data(), &obtained))) {
            obtained = 0;
        }
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT& child = all[static_cast<std::size_t>(i)];
            if (description_.leavesOutHidden && isHiddenWindow(child)) {
                ::VariantClear(&child);
            } else {
                children_.push_back(child);
            }
        }
        return children_;
    }
    void forgetChildren() {
        for (VARIANT& child : children_) {
            ::VariantClear(&child);
        }
        children_.clear();
        listed_ = false;
    }

    long references_ = 1;
    HWND window_;
    IAccessible* system_;
    Description description_;
    std::vector<VARIANT> children_;
    bool listed_ = false;
    std::size_t next_ = 0;
};

LRESULT answer(HWND window, LONG objectId, WPARAM wParam, const Description& description) {
    // The object goes to the screen reader through COM: the window's thread joins a
    // single-threaded apartment the first time one asks, for the rest of its life.
    static thread_local const HRESULT joined = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    static_cast<void>(joined);
    IAccessible* system = nullptr;
    if (::CreateStdAccessibleObject(window, objectId, kAccessible,
                                    reinterpret_cast<void**>(&system)) != S_OK ||
        system == nullptr) {
        return 0;
    }
    auto* object = new Object(window, system, description);
    const LRESULT result =
        ::LresultFromObject(kAccessible, wParam, static_cast<IAccessible*>(object));
    object->Release();
    // A failure is an HRESULT: the system's own answer then.
    return result > 0 ? result : 0;
}

LRESULT CALLBACK describedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        auto* description = reinterpret_cast<Description*>(data);
        if (message == WM_GETOBJECT) {
            const auto objectId = static_cast<LONG>(static_cast<DWORD>(lParam));
            if (objectId == OBJID_CLIENT || (objectId == OBJID_WINDOW && description->frame)) {
                if (const LRESULT result = answer(window, objectId, wParam, *description)) {
                    return result;
                }
            }
        } else if (message == WM_NCDESTROY) {
            ::RemoveWindowSubclass(window, describedProc, kSubclassId);
            ::RemovePropW(window, kDescriptionProperty);
            delete description;
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    });
}

} // namespace

void describe(HWND window, Description description) {
    if (auto* kept = static_cast<Description*>(::GetPropW(window, kDescriptionProperty))) {
        *kept = std::move(description);
        return;
    }
    auto* kept = new Description(std::move(description));
    if (!::SetWindowSubclass(window, describedProc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(kept))) {
        delete kept;
        return;
    }
    ::SetPropW(window, kDescriptionProperty, kept);
}

} // namespace accessible
