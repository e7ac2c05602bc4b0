#ifndef KorReportFrameContactCondition2DH
#define KorReportFrameContactCondition2DH

#include <QCoreApplication>

#include "KorReportFrameConditions2D.h"
#include "KorReportFrameContactConditionHelper.h"

/*! The contact conditions of a 2D construction: a numbered table with their colours, then per
	contact condition a sketch in which it is highlighted and its description. Sketch k belongs to
	the k-th name (names sorted, fixed at construction). */
class KorReportFrameContactCondition2D : public KorReportFrameConditions2D<KorReportFrameContactConditionHelper> {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameContactCondition2D)
public:
	KorReportFrameContactCondition2D(KorReportBase * report, QTextDocument * textDocument);

private:
	QString title() const override;
	QString noneAssignedText() const override;
	QString translate(const char * text) const override { return tr(text); }
	const QMap<QString, QColor> & conditionColors() const override;
	void markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
					   bool storedOptions) const override;
	std::unique_ptr<KorReportFrameContactConditionHelper> describe(const QString & name, const QString & number,
			QPaintDevice * device, double width) override;
};

#endif // KorReportFrameContactCondition2DH
