// TVelRpParam: prints the value of one parameter of a query, formatted by its type.
#pragma once

#include "data/local/query.h"
#include "engine/rp_printable.h"

#include <QPointer>

class TParam;

class TVelRpParam : public TRpCustomLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoStretch READ autoStretch WRITE setAutoStretch)
    Q_PROPERTY(TQuery* Query READ query WRITE setQuery)
    Q_PROPERTY(QString ParamName READ paramName WRITE setParamName)
    Q_PROPERTY(QString Mask READ mask WRITE setMask)
public:
    explicit TVelRpParam(TComponent* owner = nullptr);
    ~TVelRpParam() override;

    TQuery* query() const { return m_query; }
    void setQuery(TQuery* query) { m_query = query; }
    QString paramName() const { return m_paramName; }
    // The caption follows the parameter name; it is what the design surface shows.
    void setParamName(const QString& name);
    QString mask() const { return m_mask; }
    void setMask(const QString& mask) { m_mask = mask; }
    QString caption() const { return m_caption; }

    // The reading order of text controls is not offered here and never stored.
    bool isPropertyStored(const QMetaProperty& property) const override;

    void prepare(TRpPrintContext& context) override;
    void unprepare() override;

protected:
    QString printText(TRpPrintContext& context) override;

private:
    TComponentRef<TQuery> m_query;
    QString m_paramName;
    QString m_mask;
    QString m_caption;
    QPointer<TParam> m_param;
};
