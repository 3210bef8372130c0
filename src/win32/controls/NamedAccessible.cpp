/*
 * Gives a window's client area an accessible object that answers its name and description from
 * given texts and leaves every other question to the system's standard object. The oleacc
 * functions are looked up once, on first use. NamedAccessible returns the object holding one
 * reference. AnswerNamedAccessible then turns it into the WM_GETOBJECT result and drops that
 * reference, so the screen reader's own references decide how long it lives.
 */
#include "NamedAccessible.h"

#include "SystemFunction.h"

#include <oleacc.h>

#include <optional>
#include <stdexcept>

namespace {

// IAccessible's id, here rather than oleacc's import library's copy, which would load oleacc at
// every start.
constexpr GUID AccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Holds one reference to the standard object, possibly null, and releases it when its own count
// reaches zero; its name and description override only the control itself, never a child item.
class TNamedAccessible final : public IAccessible {
public:
    TNamedAccessible(IAccessible* in_standard, std::optional<std::wstring> in_name,
                     std::optional<std::wstring> in_description)
        : m_standard(in_standard), m_name(std::move(in_name)), m_description(std::move(in_description))
    {
    }
    TNamedAccessible(const TNamedAccessible&) = delete;
    TNamedAccessible& operator=(const TNamedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID in_id, void** out_object) override
    {
        if (!out_object) return E_POINTER;
        // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three; for
        // any other id *out_object is nulled.
        if (in_id == IID_IUnknown || in_id == IID_IDispatch || in_id == AccessibleInterface) {
            *out_object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out_object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }
    // The destructor is private, so an object is destroyed only here, when the count reaches zero.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = ::InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT in_child, BSTR* out_name) override
    {
        // Child items, or a control without a given name, get the standard object's answer; for
        // example child id 3 of a list view goes there. Without a standard object the answer is
        // E_NOTIMPL.
        if (!m_name || !IsSelf(in_child)) return !m_standard ? E_NOTIMPL : m_standard->get_accName(in_child, out_name);
        return Answer(*m_name, out_name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT in_child, BSTR* out_description) override
    {
        if (!m_description || !IsSelf(in_child))
            return !m_standard ? E_NOTIMPL : m_standard->get_accDescription(in_child, out_description);
        return Answer(*m_description, out_description);
    }

    // Everything else as the standard object answers it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* out) override { return !m_standard ? E_NOTIMPL : m_standard->GetTypeInfoCount(out); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT a, LCID b, ITypeInfo** c) override { return !m_standard ? E_NOTIMPL : m_standard->GetTypeInfo(a, b, c); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID a, LPOLESTR* b, UINT c, LCID d, DISPID* e) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->GetIDsOfNames(a, b, c, d, e);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID a, REFIID b, LCID c, WORD d, DISPPARAMS* e, VARIANT* f, EXCEPINFO* g,
                                     UINT* h) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->Invoke(a, b, c, d, e, f, g, h);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accChildCount(out); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT a, IDispatch** out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accChild(a, out); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT a, BSTR* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accValue(a, out); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT a, VARIANT* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accRole(a, out); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT a, VARIANT* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accState(a, out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT a, BSTR* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accHelp(a, out); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* a, VARIANT b, LONG* out) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->get_accHelpTopic(a, b, out);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT a, BSTR* out) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->get_accKeyboardShortcut(a, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return !m_standard ? E_NOTIMPL : m_standard->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT a, BSTR* out) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->get_accDefaultAction(a, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG a, VARIANT b) override { return !m_standard ? E_NOTIMPL : m_standard->accSelect(a, b); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* a, LONG* b, LONG* c, LONG* d, VARIANT e) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->accLocation(a, b, c, d, e);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG a, VARIANT b, VARIANT* out) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->accNavigate(a, b, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG a, LONG b, VARIANT* out) override { return !m_standard ? E_NOTIMPL : m_standard->accHitTest(a, b, out); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT a) override { return !m_standard ? E_NOTIMPL : m_standard->accDoDefaultAction(a); }
    // A screen reader cannot rename the control, even when a standard object exists.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT a, BSTR b) override { return !m_standard ? E_NOTIMPL : m_standard->put_accValue(a, b); }

private:
    ~TNamedAccessible()
    {
        if (m_standard) m_standard->Release();
    }
    // A child id counts as the control only as a VT_I4 equal to CHILDID_SELF; any other variant
    // type is treated as a child.
    static bool IsSelf(const VARIANT& in_child) { return in_child.vt == VT_I4 && in_child.lVal == CHILDID_SELF; }
    static HRESULT Answer(const std::wstring& in_text, BSTR* out_text)
    {
        // The BSTR is new for each call and the caller frees it; the length is copied explicitly,
        // so embedded nulls are kept.
        if (!out_text) return E_POINTER;
        *out_text = ::SysAllocStringLen(in_text.data(), static_cast<UINT>(in_text.size()));
        return *out_text ? S_OK : E_OUTOFMEMORY;
    }

    // The creator's reference, handed out by NamedAccessible.
    LONG m_references = 1;
    IAccessible* m_standard;
    std::optional<std::wstring> m_name, m_description;
};

using TCreateStdAccessibleObject = decltype(&::CreateStdAccessibleObject);
using TLresultFromObject = decltype(&::LresultFromObject);

struct TOleacc {
    TCreateStdAccessibleObject CreateStdAccessibleObject;
    TLresultFromObject LresultFromObject;
};

// oleacc is loaded when a screen reader first asks, not by every start; none where the system
// lacks it.
const TOleacc* Oleacc()
{
    // A function-local static, so the lookup runs once, safely across threads. A
    // std::runtime_error from either lookup gives nullopt, and that result is kept too, so the
    // load is not tried again.
    static const std::optional<TOleacc> functions = []() -> std::optional<TOleacc> {
        try {
            return TOleacc{SystemFunction<TCreateStdAccessibleObject>(L"oleacc.dll", "CreateStdAccessibleObject"),
                           SystemFunction<TLresultFromObject>(L"oleacc.dll", "LresultFromObject")};
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }();
    return functions ? &*functions : nullptr;
}

} // namespace

// in_name or in_description null leaves that answer to the standard object. The result carries one
// reference for the caller, or is nullptr when oleacc cannot be loaded.
IAccessible* NamedAccessible(HWND in_window, const std::wstring* in_name, const std::wstring* in_description)
{
    const TOleacc* oleacc = Oleacc();
    if (!oleacc) return nullptr;
    // Without the standard object (Wine has none for some controls) only the name and the
    // description are told.
    IAccessible* standard = nullptr;
    // On failure the out pointer is set back to null, so the wrapper never holds what a failed
    // call left there.
    if (FAILED(oleacc->CreateStdAccessibleObject(in_window, OBJID_CLIENT, AccessibleInterface, reinterpret_cast<void**>(&standard))))
        standard = nullptr;
    // The texts are copied, so the caller's strings need not outlive the object.
    const auto copy = [](const std::wstring* in_text) {
        return in_text ? std::optional<std::wstring>(*in_text) : std::nullopt;
    };
    return new TNamedAccessible(standard, copy(in_name), copy(in_description));
}

LRESULT AnswerNamedAccessible(WPARAM in_w, IAccessible* in_object)
{
    // No object, as when oleacc is missing, gives 0.
    if (!in_object) return 0;
    // LresultFromObject takes a reference of its own, so releasing the creator's reference
    // afterwards leaves the object alive for the client.
    const LRESULT answer = Oleacc()->LresultFromObject(AccessibleInterface, in_w, in_object);
    in_object->Release();
    return answer;
}
