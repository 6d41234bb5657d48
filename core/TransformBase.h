// The common base of the objects that transform the XML text of the whole plan document.
#pragma once
#include "core/EString.h"

class TransformBase {
public:
    TransformBase() = default;
    TransformBase(const TransformBase&) = default;
    TransformBase& operator=(const TransformBase&) = default;
    virtual ~TransformBase() = default;

    virtual void SetXml(const EString& text) { m_xml = text; }
    virtual EString GetXml() { return m_xml; }

protected:
    EString m_xml;
};
