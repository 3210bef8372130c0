#include "NamedAccessible.h"

#include "SystemFunction.h"

#include <oleacc.h>

#include <optional>
#include <stdexcept>

namespace {

// IAccessible's id, here rather than oleacc's import library's copy, which would load oleacc at
// every start.
constexpr GUID AccessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

class TNamedAccessible final : public IAccessible {
public:
    TNamedAccessible(IAccessible* in_standard, std::wstring in_name) : m_standard(in_standard), m_name(std::move(in_name)) {}
    TNamedAccessible(const TNamedAccessible&) = delete;
    TNamedAccessible& operator=(const TNamedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID in_id, void** out_object) override
    {
        if (!out_object) return E_POINTER;
        if (in_id == IID_IUnknown || in_id == IID_IDispatch || in_id == AccessibleInterface) {
            *out_object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out_object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = ::InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT in_child, BSTR* out_name) override
    {
        if (in_child.vt != VT_I4 || in_child.lVal != CHILDID_SELF) return !m_standard ? E_NOTIMPL : m_standard->get_accName(in_child, out_name);
        if (!out_name) return E_POINTER;
        *out_name = ::SysAllocStringLen(m_name.data(), static_cast<UINT>(m_name.size()));
        return *out_name ? S_OK : E_OUTOFMEMORY;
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
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT a, BSTR* out) override
    {
        return !m_standard ? E_NOTIMPL : m_standard->get_accDescription(a, out);
    }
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
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT a, BSTR b) override { return !m_standard ? E_NOTIMPL : m_standard->put_accValue(a, b); }

private:
    ~TNamedAccessible()
    {
        if (m_standard) m_standard->Release();
    }

    LONG m_references = 1;
    IAccessible* m_standard;
    std::wstring m_name;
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

LRESULT AnswerNamedAccessible(HWND in_window, WPARAM in_w, LPARAM in_l, const std::wstring& in_name)
{
    const TOleacc* oleacc = Oleacc();
    if (!oleacc || static_cast<LONG>(in_l) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    // Without the standard object (Wine has none for these controls) only the name is told.
    IAccessible* standard = nullptr;
    if (FAILED(oleacc->CreateStdAccessibleObject(in_window, OBJID_CLIENT, AccessibleInterface, reinterpret_cast<void**>(&standard))))
        standard = nullptr;
    auto* named = new TNamedAccessible(standard, in_name);
    const LRESULT answer = oleacc->LresultFromObject(AccessibleInterface, in_w, named);
    named->Release();
    return answer;
}
