// The painted panel of the tip of the day: a grey bar down the left with the tip icon, the translated heading
// "DID_YOU" beside it over a grey rule, and the tip word-wrapped below.
//
//     infoFrame.Create(dialog, &placeholderRect);
//     infoFrame.SetTip(TipReader().GetNextTip());
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "kit/WindowImpl.h"

class CInfoFrame : public kit::WindowImpl<CInfoFrame> {
public:
    DECLARE_WND_CLASS_EX(L"InfoFrame", CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

    // The layout, in pixels.
    static constexpr int kBarWidth = 60;
    static constexpr int kHeaderHeight = 35;
    static constexpr int kMargin = 5;
    static constexpr int kRuleHeight = 2;
    static constexpr int kIconPosition = 14;
    static constexpr int kIconSize = 32;
    static constexpr COLORREF kBarColor = RGB(0x99, 0x99, 0x99);

    // Shows the text at once.
    void SetTip(const EString& text);
    const EString& GetTip() const { return tip; }

    BEGIN_MSG_MAP(CInfoFrame)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
    END_MSG_MAP()

    LRESULT OnPaint(kit::Msg& m);
    LRESULT OnPrintClient(kit::Msg& m);

private:
    void Paint(HDC dc);
    // Where the tip is written: right of the bar, below the rule.
    RECT TextRect() const;

    EString tip;
};
