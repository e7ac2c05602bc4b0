#ifndef KorReportFrameFieldCondition2DH
#define KorReportFrameFieldCondition2DH

#include <QCoreApplication>

#include "KorReportFrameConditions2D.h"
#include "KorReportFrameFieldConditionHelper.h"

/*! The sources of a 2D construction: a numbered table with their colours, then per assigned
	source a sketch with its areas and its description. Sketch i belongs to the i-th name (names
	sorted, fixed at construction). */
class KorReportFrameFieldCondition2D : public KorReportFrameConditions2D<KorReportFrameFieldConditionHelper> {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameFieldCondition2D)
public:
	KorReportFrameFieldCondition2D(KorReportBase * report, QTextDocument * textDocument);

private:
	QString title() const override;
	QString noneAssignedText() const override;
	QString translate(const char * text) const override { return tr(text); }
	const QMap<QString, QColor> & conditionColors() const override;
	void markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
					   bool storedOptions) const override;
	std::unique_ptr<KorReportFrameFieldConditionHelper> describe(const QString & name, const QString & number,
			QPaintDevice * device, double width) override;
};

#endif // KorReportFrameFieldCondition2DH
