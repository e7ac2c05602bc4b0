#ifndef KorReportFrameInitialCondition2DH
#define KorReportFrameInitialCondition2DH

#include <QCoreApplication>

#include "KorReportFrameConditions2D.h"
#include "KorReportFrameInitialConditionHelper.h"

/*! The initial conditions of a 2D construction: a numbered table with their colours, then per
	assigned initial condition a sketch with its areas and its value. Sketch i belongs to the i-th
	name (names sorted, fixed at construction). */
class KorReportFrameInitialCondition2D : public KorReportFrameConditions2D<KorReportFrameInitialConditionHelper> {
	Q_DECLARE_TR_FUNCTIONS(KorReportFrameInitialCondition2D)
public:
	KorReportFrameInitialCondition2D(KorReportBase * report, QTextDocument * textDocument);

private:
	QString title() const override;
	QString noneAssignedText() const override;
	QString translate(const char * text) const override { return tr(text); }
	const QMap<QString, QColor> & conditionColors() const override;
	void markCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name,
					   bool storedOptions) const override;
	std::unique_ptr<KorReportFrameInitialConditionHelper> describe(const QString & name, const QString & number,
			QPaintDevice * device, double width) override;
};

#endif // KorReportFrameInitialCondition2DH
