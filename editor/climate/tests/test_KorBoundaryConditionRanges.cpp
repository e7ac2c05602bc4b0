// The number fields of the boundary-condition pages that once followed a physical range: each takes
// the range of its page (no upper limit: the solver takes large coefficients) and names it.
#include <functional>
#include <limits>
#include <memory>

#include <QLineEdit>
#include <QWidget>

#include <Panelo/ValidatingLineEdit.h>

#include "test_KorBCKindFixture.h"
#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"
#include "KorRangeRule.h"

using KORVINA::BoundaryCond;
using KORVINA::PhysicalRange;

namespace {

struct Field {
	const char *					page;
	std::function<KorBoundaryConditionAbstractWidget *()>	make;
	int								kind;
	const char *					edit;
	double							low;
	bool							lowIncluded;
	QString							toolTip;
};

QString text(double v) {
	return QString::number(v, 'g', 17);
}

class BCRangeTest : public BCKindTest::Fixture {};

} // namespace


TEST_F(BCRangeTest, EveryRangedFieldTakesTheRangeOfItsPage) {
	// the boundary pages keep their own ranges: exchange coefficients above 0 (heat: from 0, an
	// adiabatic surface) without an upper limit, sd-values from 0 and any finite minimum rain temperature (the solver takes all of them)
	loadEmptyProject();
	const double maxVal = std::numeric_limits<double>::max();
	const Field fields[] = {
		{ "HeatCond", [] { return new KorBoundaryConditionWidgetHeatCond; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", 0, true, "A numeric value of 0 or more is required." },
		{ "VapDiff", [] { return new KorBoundaryConditionWidgetVapDiff; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", 0, false, "A positive numeric value is required." },
		{ "VapDiff", [] { return new KorBoundaryConditionWidgetVapDiff; }, BoundaryCond::BK_Exchange,
		  "lineEditSdValue", 0, true, "A positive numeric value is required." },
		{ "VOCDiffusion", [] { return new KorBoundaryConditionWidgetVOCDiffusion; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", 0, false, "A positive numeric value is required." },
		{ "WindDrivenRain", [] { return new KorBoundaryConditionWidgetWindDrivenRain; }, BoundaryCond::BK_StandardRainModel,
		  "lineEditMinRainTemp", -maxVal, false, "A numeric value is required." },
		{ "WindDrivenRainASHRAE160", [] { return new KorBoundaryConditionWidgetWindDrivenRainASHRAE160; },
		  BoundaryCond::BK_ASHRAE160RainModel, "lineEditMinRainTemp", -maxVal, false, "A numeric value is required." },
	};
	for (const Field & f : fields) {
		SCOPED_TRACE(std::string(f.page) + " " + f.edit);
		std::unique_ptr<QWidget> page(f.make());
		Panelo::ValidatingLineEdit * edit = page->findChild<Panelo::ValidatingLineEdit *>(f.edit);
		ASSERT_NE(edit, nullptr);
		const bool bounded = f.low > -maxVal;
		// the lower limit, values the solver takes far beyond the physical ranges, and what no one takes
		const struct { QString text; bool valid; } tries[] = {
			{ bounded ? text(f.low) : "-1e300", bounded ? f.lowIncluded : true },
			{ bounded ? text(f.low + 1e-12) : "-250", true }, { "20000", true }, { "250", true }, { "200000", true }, { "1e6", true },
			{ "1e300", true }, { bounded ? text(f.low - 1e-12) : "-280", !bounded },
			{ "nan", false }, { "inf", false }, { "", false }, { "abc", false },
		};
		for (const auto & t : tries) {
			edit->setText(t.text);
			EXPECT_EQ(edit->isValid(), t.valid) << t.text.toStdString();
		}
		EXPECT_EQ(edit->m_toolTip, f.toolTip);
	}
}


TEST(KorRangeRule, TextAndLimitsInTheShownUnit) {
	double low = 0;
	double high = 0;
	KorRangeRule::limits(PhysicalRange::Temperature, "C", low, high);
	EXPECT_DOUBLE_EQ(low, -273.15);
	EXPECT_DOUBLE_EQ(high, 200);
	EXPECT_EQ(KorRangeRule::text(PhysicalRange::SdValue), "A value from 0 to 100000 m is required.");
	EXPECT_EQ(KorRangeRule::text(PhysicalRange::HeatTransferCoefficient, "W/m2K"),
		"A value from 0 to 10000 W/m2K is required.");

	// the limits in the number format the fields take typed numbers in
	const QLocale previous;
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
		SCOPED_TRACE(locale.name().toStdString());
		QLocale::setDefault(locale);
		const QString decimalPoint = locale.decimalPoint();
		EXPECT_EQ(KorRangeRule::text(PhysicalRange::Temperature, "C"),
			"A value from -273" + decimalPoint + "15 to 200 C is required.");
		EXPECT_EQ(KorRangeRule::text(PhysicalRange::SdValue), "A value from 0 to 100000 m is required.");
	}
	QLocale::setDefault(previous);
}
