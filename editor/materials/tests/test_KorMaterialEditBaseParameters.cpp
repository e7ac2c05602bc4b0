/*
 * Checks how an edit of one base parameter spreads through the material held by
 * KorMaterialEditWidget: to related parameters, to curves and to the table of values. An edit
 * enters either as text through typeInto, which drives the table's delegate, or directly through
 * changeBaseParameter. Results are read back from the material and often from the cell text too,
 * because a refused edit has to leave both as they were. Tests that expect questions set the
 * answers of a DialogRecorder before the edit, since the questions come up during it. A separate
 * test covers ScaleSplineFnc, which stretches one axis of a curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QLocale>
#include <QTableWidget>

#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Exception.h>

#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"
#include "ScaleSplineFnc.h"

using namespace MaterialEditFixtures;

namespace {

// Group numbers for changeBaseParameter and parameterValue: 0 addresses m_paraStorage, 1 addresses
// m_paraTransport. The MP_ constants index within one group, so it takes both numbers to name a
// parameter.
const int STORAGE = 0;
const int TRANSPORT = 1;

// SetUp leaves the widget without a material, so a test has to call setMaterial before it uses the
// table helpers.
class KorMaterialEditBaseParametersTest : public ::testing::Test {
protected:
	void SetUp() override {
		// numbers as the language handler sets them up: without group separators
		QLocale::setDefault(QLocale::c());
		m_settings = makeSettings(QString(), QString());
		m_widget.reset(new KorMaterialEditWidget(nullptr));
		// The widget gets a plain pointer to the settings here; the fixture keeps the ownership.
		m_widget->setLanguage("en", m_settings.get());
	}

	void TearDown() override {
		// The default locale is shared by the whole process, so without this step later tests
		// would run with the C locale.
		QLocale::setDefault(m_locale);
	}

	// Both lookups go by object name and return null if the form has no such child. Callers use
	// the result unchecked, so renaming a control in the form breaks these tests.
	QTableWidget * table() { return m_widget->findChild<QTableWidget *>("tableWidgetBasicProperties"); }
	QCheckBox * box(const char * name) { return m_widget->findChild<QCheckBox *>(name); }

	/*! Types the text into the value cell of the row through the table's delegate. */
	void typeInto(const QString & rowPrefix, const QString & text) {
		const int row = rowOf(table(), rowPrefix);
		// ASSERT_GE works only in a function returning void, and it leaves just this helper. After
		// a missing row the calling test goes on and reports its own failures as well.
		ASSERT_GE(row, 0) << rowPrefix.toStdString();
		const QModelIndex index = table()->model()->index(row, 1);
		QAbstractItemDelegate * delegate = table()->itemDelegate();
		// The editor is a child of the viewport but owned by the pointer. Deleting it first takes
		// it out of the viewport's children, so it is not deleted twice.
		std::unique_ptr<QWidget> editor(delegate->createEditor(table()->viewport(), QStyleOptionViewItem(), index));
		delegate->setEditorData(editor.get(), index);
		// The cast is not checked at run time: the delegate must hand out a ValidatingLineEdit for
		// column 1.
		static_cast<Panelo::ValidatingLineEdit *>(editor.get())->setText(text);
		// Setting the text alone changes nothing in the table; this call is the commit that a view
		// performs when the user leaves the cell.
		delegate->setModelData(editor.get(), table()->model(), index);
	}
	// A missing row yields a text that no value can equal, so a comparison fails with a readable
	// message instead of using a null item.
	QString valueText(const QString & rowPrefix) {
		const int row = rowOf(table(), rowPrefix);
		return row < 0 ? QString("(no row)") : table()->item(row, 1)->text();
	}
	// False means either a locked cell or a missing row.
	bool editable(const QString & rowPrefix) {
		const int row = rowOf(table(), rowPrefix);
		return row >= 0 && (table()->item(row, 1)->flags() & Qt::ItemIsEditable);
	}
	// A parameter that is not set reads as -1; the tests below use this to tell "absent" from a
	// real value.
	double value(int group, int index) const { return m_widget->parameterValue(group, index); }
	const ZEK::LinearSpline & transportFunction(int f) const { return m_widget->material().m_moistureTransport[0].m_functions[f]; }

	// Copies the default locale while the fixture is constructed, that is before SetUp replaces
	// it, so TearDown can restore it.
	const QLocale							m_locale;
	// Declared before the widget and therefore destroyed after it: the widget holds a pointer to
	// these settings.
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorMaterialEditWidget>	m_widget;
};

// Row labels start with a symbol followed by " - ", and rowOf searches by that beginning. The
// Greek letters are given as code points, for example 0x03C1 for rho.
const QString RHO = QString(QChar(0x03C1)) + " - ";
const QString POR = QString(QChar(0x0398)) + "por - ";
const QString EFF = QString(QChar(0x0398)) + "eff - ";
const QString CAP = QString(QChar(0x0398)) + "cap - ";
const QString MEW = QString(QChar(0x03BC)) + " - ";
const QString LAMBDA = QString(QChar(0x03BB)) + "dry - ";

} // namespace


TEST(ScaleSplineFnc, ScalesOneAxisToTheTarget) {
	struct Case {
		bool				m_scaleX;
		bool				m_useFirst;
		double				m_target;
		std::vector<double>	m_x;
		std::vector<double>	m_y;
	};
	// The curve is x {1, 2, 4}, y {4, 2, 1}, and the factor is the target divided by the first or
	// last value of the chosen axis. The second case scales x by 2 / 4 = 0.5, the last one y by -3
	// / 1 = -3. The results are exact in binary, so whole vectors can be compared with ==.
	const Case cases[] = {
		{ true, true, 2, { 2, 4, 8 }, { 4, 2, 1 } },
		{ true, false, 2, { 0.5, 1, 2 }, { 4, 2, 1 } },
		{ false, true, 8, { 1, 2, 4 }, { 8, 4, 2 } },
		{ false, false, -3, { 1, 2, 4 }, { -12, -6, -3 } },
	};
	for (const Case & c : cases) {
		ZEK::LinearSpline s;
		s.setValues({ 1, 2, 4 }, { 4, 2, 1 });
		ScaleSplineFnc(s, c.m_scaleX, c.m_useFirst, c.m_target);
		EXPECT_EQ(c.m_x, s.x());
		EXPECT_EQ(c.m_y, s.y());
		EXPECT_TRUE(s.valid());
	}

	ZEK::LinearSpline empty;
	EXPECT_NO_THROW(ScaleSplineFnc(empty, true, true, 5));
	EXPECT_TRUE(empty.empty());

	// The first y value is 0, so no factor can bring it to 0.3. The call has to throw before it
	// touches the curve, which the last check confirms.
	ZEK::LinearSpline isotherm;
	isotherm.setValues({ 0, 0.5, 1 }, { 0, 0.01, 0.2 });
	try {
		ScaleSplineFnc(isotherm, false, true, 0.3);
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ("Cannot scale spline function if scaling value is 0", std::string(ex.what()));
	}
	EXPECT_EQ(std::vector<double>({ 0, 0.01, 0.2 }), isotherm.y());
}


TEST_F(KorMaterialEditBaseParametersTest, RowsFollowTheSetParametersAndShowAll) {
	m_widget->setMaterial(thermalMaterial());
	ASSERT_EQ(3, table()->rowCount());
	EXPECT_EQ(QStringList({ "1600", "850", "0.7" }), columnTexts(table(), 1));
	EXPECT_EQ(QStringList({ "kg/m3", "J/kgK", "W/mK" }), columnTexts(table(), 2));
	EXPECT_TRUE(table()->item(0, 0)->text().startsWith(RHO));
	EXPECT_EQ("Value", table()->horizontalHeaderItem(1)->text());
	EXPECT_EQ(QColor("#f9f6c8"), table()->item(0, 1)->background().color());

	box("checkBoxShowAllBasicParameter")->setChecked(true);
	ASSERT_EQ(21, table()->rowCount());
	// Three parameters are set, so 21 - 3 = 18 rows show the placeholder "-".
	EXPECT_EQ(18, columnTexts(table(), 1).count("-"));
	box("checkBoxShowAllBasicParameter")->setChecked(false);
	EXPECT_EQ(3, table()->rowCount());
}


TEST_F(KorMaterialEditBaseParametersTest, FlagsMakeRowsReadOnlyAtOnce) {
	m_widget->setMaterial(hygrothermalMaterial());
	for (const QString & row : { MEW, QString("sd - "), POR, EFF, QString("Aw - ") })
		EXPECT_TRUE(editable(row)) << row.toStdString();

	// click() also emits clicked(), as a user's click does, while setChecked() would emit only
	// toggled().
	box("checkBoxVaporTight")->click();
	EXPECT_FALSE(editable(MEW));
	EXPECT_FALSE(editable("sd - "));
	EXPECT_TRUE(editable(POR));

	box("checkBoxWaterTight")->click();
	EXPECT_FALSE(editable(POR));
	EXPECT_FALSE(editable(EFF));
	EXPECT_FALSE(editable("Aw - "));
	EXPECT_TRUE(editable(RHO));
	EXPECT_TRUE(editable(LAMBDA));
	EXPECT_EQ(unsigned(PORA::MaterialIdentification::VAPOR_TIGHT | PORA::MaterialIdentification::WATER_TIGHT),
		m_widget->material().m_identification.m_flags);

	// "Wood" has no immediate effect on the material
	box("checkBoxWood")->click();
	EXPECT_EQ(unsigned(PORA::MaterialIdentification::VAPOR_TIGHT | PORA::MaterialIdentification::WATER_TIGHT),
		m_widget->material().m_identification.m_flags);
}


TEST_F(KorMaterialEditBaseParametersTest, InvalidInputIsRefusedAndTheCellRestored) {
	PORA::Material foil = thermalMaterial();
	setParameter(foil, TRANSPORT, PORA::Material::MP_SD, 100, "m");
	foil.m_identification.m_flags = PORA::MaterialIdentification::FOILS;
	m_widget->setMaterial(foil);
	// Zero, a negative number, a word, a huge number and an empty text. The parameter and the cell
	// are checked separately, since the cell could keep the typed text although the material is
	// unchanged.
	for (const char * text : { "0", "-5", "abc", "1e40", "" }) {
		SCOPED_TRACE(text);
		typeInto(RHO, text);
		EXPECT_DOUBLE_EQ(1600, value(STORAGE, PORA::Material::MP_RHO));
		EXPECT_EQ("1600", valueText(RHO));
	}
	// the sd of a foil cannot be cleared
	typeInto("sd - ", "");
	EXPECT_DOUBLE_EQ(100, value(TRANSPORT, PORA::Material::MP_SD));
	EXPECT_EQ("100", valueText("sd - "));

	// that of other materials can
	foil.m_identification.m_flags = 0;
	// The flag was changed in the test's own material, so it has to be handed to the widget again.
	m_widget->setMaterial(foil);
	typeInto("sd - ", "");
	EXPECT_EQ(-1, value(TRANSPORT, PORA::Material::MP_SD));
	// Only set parameters have a row while "show all" is off, so the cleared sd loses its row.
	EXPECT_EQ(-1, rowOf(table(), "sd - "));

	// Blanks around the number are accepted and do not show up in the cell.
	typeInto(RHO, " 1800 ");
	EXPECT_DOUBLE_EQ(1800, value(STORAGE, PORA::Material::MP_RHO));
	EXPECT_EQ("1800", valueText(RHO));
}


TEST_F(KorMaterialEditBaseParametersTest, MissingParametersAreDerivedFromTheFunctions) {
	PORA::Material m = thermalMaterial();
	// Lambda has to be absent here, because derivation fills only parameters that are missing.
	m.m_paraTransport[PORA::Material::MP_LAMBDA].clear();
	setSpline(m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T], { -20, 20, 30 }, { 0.5, 0.7, 0.8 });
	setSpline(m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal], { 0, 0.2 }, { 3e-6, 1e-6 });
	setSpline(m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal], { 0, 0.2 }, { -15, -9 });
	m_widget->setMaterial(m);
	// Interpolated at 23 between the points (20, 0.7) and (30, 0.8): 0.7 + 0.3 * 0.1 = 0.73.
	EXPECT_NEAR(0.73, value(TRANSPORT, PORA::Material::MP_LAMBDA), 1e-12);
	EXPECT_DOUBLE_EQ(3e-6, value(TRANSPORT, PORA::Material::MP_KG));
	// without Theta_eff Kleff comes from the last value
	EXPECT_NEAR(1e-9, value(TRANSPORT, PORA::Material::MP_KLEFF), 1e-21);
	EXPECT_GE(rowOf(table(), LAMBDA), 0);
	EXPECT_GE(rowOf(table(), "Kg - "), 0);
	// the derived parameters are written with their keywords
	EXPECT_EQ("LAMBDA", m_widget->material().m_paraTransport[PORA::Material::MP_LAMBDA].name);
}


TEST_F(KorMaterialEditBaseParametersTest, PorosityBelowEffectiveSaturationIsRefused) {
	DialogRecorder boxes;
	m_widget->setMaterial(hygrothermalMaterial());
	// The effective saturation is 0.25, and a porosity of 0.2 would fall below it.
	typeInto(POR, "0.2");
	EXPECT_EQ(QStringList{ "Error change base parameter|Cannot set new value (0.2) for Theta_Por" }, boxes.m_shown);
	EXPECT_DOUBLE_EQ(0.3, value(STORAGE, PORA::Material::MP_THETA_POR));
	EXPECT_EQ("0.3", valueText(POR));
}


TEST_F(KorMaterialEditBaseParametersTest, EffectiveSaturationRaisesThePorosity) {
	DialogRecorder boxes;
	PORA::Material m = thermalMaterial();
	setParameter(m, STORAGE, PORA::Material::MP_THETA_POR, 0.3, "m3/m3");
	setParameter(m, STORAGE, PORA::Material::MP_THETA_EFF, 0.25, "m3/m3");
	m_widget->setMaterial(m);
	// 0.4 exceeds the porosity of 0.3. In this direction the porosity is lifted to 0.4 without a
	// question, whereas the opposite edit is refused.
	EXPECT_TRUE(m_widget->changeBaseParameter(STORAGE, PORA::Material::MP_THETA_EFF, 0.4, true));
	EXPECT_DOUBLE_EQ(0.4, value(STORAGE, PORA::Material::MP_THETA_POR));
	EXPECT_DOUBLE_EQ(0.4, value(STORAGE, PORA::Material::MP_THETA_EFF));
	EXPECT_TRUE(boxes.m_questions.isEmpty());
	EXPECT_EQ("0.4", valueText(POR));
}


TEST_F(KorMaterialEditBaseParametersTest, EffectiveSaturationScalesTheDependentFunctions) {
	DialogRecorder boxes;
	boxes.m_answers = { { "Function scaling.", true } };
	PORA::Material m = hygrothermalMaterial();
	// the isotherm starts dry at RH 0: its saturated end follows Theta_eff
	setSpline(m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH], { 0, 0.8, 1 }, { 0, 0.01, 0.25 });
	setParameter(m, STORAGE, PORA::Material::MP_THETA_80, 0.01, "m3/m3");
	m_widget->setMaterial(m);
	EXPECT_TRUE(m_widget->changeBaseParameter(STORAGE, PORA::Material::MP_THETA_EFF, 0.2, true));

	const PORA::Material & edited = m_widget->material();
	const ZEK::LinearSpline * storage = edited.m_moistureStorage.m_functions;
	// The saturated end is the first point of Theta_l(pC) but the last point of the reverse curve,
	// the isotherm and Kl(Theta_l). Each curve therefore has to be scaled by its own end; 0.25 to
	// 0.2 is a factor of 0.8.
	EXPECT_DOUBLE_EQ(0.2, storage[PORA::MoistureStorage::F_Thetal_pC_de].y().front());
	EXPECT_DOUBLE_EQ(0.2, storage[PORA::MoistureStorage::F_pC_Thetal_de].x().back());
	EXPECT_DOUBLE_EQ(0.2, storage[PORA::MoistureStorage::F_Thetal_RH].y().back());
	EXPECT_DOUBLE_EQ(0, storage[PORA::MoistureStorage::F_Thetal_RH].y().front());
	EXPECT_DOUBLE_EQ(0.2, transportFunction(PORA::MoistureTransport::F_lgKl_Thetal).x().back());

	// prepareCalculation works on the storage object itself, so it runs on a copy and leaves the
	// widget's material alone.
	PORA::Material probe = edited;
	probe.m_moistureStorage.prepareCalculation(probe, true);
	// Confirms the pressure used below for a relative humidity of 0.8. THETA_80 has to equal the
	// retention curve at this pressure, not the 0.01 set above.
	EXPECT_NEAR(-3.0524e7, std::log(0.8) * 1000 * 461.89 * 296.15, 1e3);
	EXPECT_DOUBLE_EQ(probe.m_moistureStorage.Thetal_pl(std::log(0.8) * 1000 * 461.89 * 296.15, 296.15),
		value(STORAGE, PORA::Material::MP_THETA_80));
	EXPECT_NE(0.01, value(STORAGE, PORA::Material::MP_THETA_80));

	ASSERT_EQ(1, boxes.m_shown.size());
	EXPECT_EQ("Theta_Eff changed.|Theta_Eff was changed hence the following functions must be changed\n"
		"\n - Moisture retention Theta_l(pC)\n - Reverse moisture retention pC(Theta_l)\n - Sorption isotherm Theta_l(RH)"
		"\n - Liquid conductivity Kl(Theta_l)", boxes.m_shown[0]);
}


TEST_F(KorMaterialEditBaseParametersTest, FailedScalingChangesNothing) {
	DialogRecorder boxes;
	boxes.m_answers = { { "Function scaling.", true } };
	PORA::Material m = hygrothermalMaterial();
	// a conductivity over a moisture range that ends at 0 cannot be stretched
	setSpline(m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal], { -0.1, 0 }, { 0.6, 0.7 });
	m_widget->setMaterial(m);
	// A copy, not a reference: it must keep the state before the edit for the comparisons below.
	const PORA::Material before = m_widget->material();
	EXPECT_FALSE(m_widget->changeBaseParameter(STORAGE, PORA::Material::MP_THETA_EFF, 0.2, true));
	EXPECT_DOUBLE_EQ(0.25, value(STORAGE, PORA::Material::MP_THETA_EFF));
	// The curves that could be scaled must be unchanged too; a half-finished edit would leave them
	// inconsistent with Theta_eff, which stays at 0.25.
	EXPECT_EQ(before.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de].y(),
		m_widget->material().m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de].y());
	EXPECT_EQ(before.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].x(),
		transportFunction(PORA::MoistureTransport::F_lgKl_Thetal).x());
	EXPECT_EQ("0.25", valueText(EFF));
	ASSERT_EQ(2, boxes.m_shown.size());
	EXPECT_EQ("Error change base parameter|Cannot scale spline function if scaling value is 0", boxes.m_shown[1]);
}


TEST_F(KorMaterialEditBaseParametersTest, AwChangeOffersKleffAndTheLiquidScaling) {
	DialogRecorder boxes;
	boxes.m_answers = { { "Change Aw", true }, { "Change Kleff", true } };
	m_widget->setMaterial(hygrothermalMaterial());
	// Kleff follows the square of Aw. The ratio is 0.1 / 1e-4 = 1000, so the new Aw of 0.2 gives
	// Kleff = (0.2 / 1000)^2 = 4e-8.
	const double ratio = 0.1 / std::sqrt(1e-8);
	typeInto("Aw - ", "0.2");
	EXPECT_DOUBLE_EQ(0.2, value(TRANSPORT, PORA::Material::MP_AW));
	const double kleff = std::pow(0.2 / ratio, 2);
	EXPECT_NEAR(kleff, value(TRANSPORT, PORA::Material::MP_KLEFF), 1e-20);
	EXPECT_EQ(QStringList({ "Change Aw", "Change Kleff" }), QStringList({ boxes.m_questions[0].section('|', 0, 0),
		boxes.m_questions[1].section('|', 0, 0) }));
	// The conductivity curve is logarithmic, so its last value becomes log10(4e-8), about -7.4.
	EXPECT_NEAR(std::log10(kleff), transportFunction(PORA::MoistureTransport::F_lgKl_Thetal).y().back(), 1e-12);
}


TEST_F(KorMaterialEditBaseParametersTest, SdChangeScalesMuAndTheVapourPermeability) {
	DialogRecorder boxes;
	boxes.m_answers = { { "Change sd-value", true } };
	m_widget->setMaterial(hygrothermalMaterial());
	typeInto("sd - ", "2");
	EXPECT_DOUBLE_EQ(2, value(TRANSPORT, PORA::Material::MP_SD));
	// sd and mu are proportional: sd goes from 1 to 2, so mu doubles from 10 to 20.
	EXPECT_DOUBLE_EQ(20, value(TRANSPORT, PORA::Material::MP_MEW));
	EXPECT_NEAR(std::log10(2.662e-5 / (20 * 461.89 * 296.15)),
		transportFunction(PORA::MoistureTransport::F_lgKv_Thetal).y().front(), 1e-12);
	EXPECT_EQ("20", valueText(MEW));
}


TEST_F(KorMaterialEditBaseParametersTest, LambdaNoticeAlsoForTheSameValue) {
	DialogRecorder boxes;
	m_widget->setMaterial(thermalMaterial());
	// The first input equals the present value and must still bring up the notice, hence two
	// identical entries.
	typeInto(LAMBDA, "0.7");
	typeInto(LAMBDA, "0.8");
	const QString notice = "Lambda changed|Change of base parameter lambda doesn't lead to a scaling of an existing "
		"lambda(Thetal) or lambda(T) function";
	EXPECT_EQ(QStringList({ notice, notice }), boxes.m_shown);
	EXPECT_DOUBLE_EQ(0.8, value(TRANSPORT, PORA::Material::MP_LAMBDA));
}


TEST_F(KorMaterialEditBaseParametersTest, CreatedAndUnhandledParameters) {
	DialogRecorder boxes;
	m_widget->setMaterial(thermalMaterial());
	// The parameter was not set before, so it is created together with its keyword. The calls that
	// follow name parameters or a group without handling; they return false and show no box.
	EXPECT_TRUE(m_widget->changeBaseParameter(STORAGE, PORA::Material::MP_THETA_CAP, 0.2, true));
	EXPECT_EQ("THETA_CAP", m_widget->material().m_paraStorage[PORA::Material::MP_THETA_CAP].name);
	EXPECT_EQ("0.2", valueText(CAP));
	EXPECT_FALSE(m_widget->changeBaseParameter(STORAGE, PORA::Material::MP_THETA_LIM_HYG, 0.1, true));
	EXPECT_FALSE(m_widget->changeBaseParameter(TRANSPORT, PORA::Material::MP_LAMBDA_V, 0.5, true));
	EXPECT_FALSE(m_widget->changeBaseParameter(3, 0, 1, true));
	EXPECT_EQ(-1, value(TRANSPORT, PORA::Material::MP_LAMBDA_V));
	EXPECT_TRUE(boxes.m_shown.isEmpty());
}


TEST_F(KorMaterialEditBaseParametersTest, MuAndKgChangesScaleTheirFunctionsOnlyWhenConfirmed) {
	DialogRecorder boxes;
	PORA::Material m = hygrothermalMaterial();
	// Without the permeability curve, mu(RH) is the function left for a change of mu to scale.
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal].clear();
	setSpline(m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH], { 0, 1 }, { 10, 6 });
	setParameter(m, TRANSPORT, PORA::Material::MP_KG, 2e-6, "s");
	setSpline(m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal], { 0, 0.3 }, { 2e-6, 1e-6 });
	m_widget->setMaterial(m);

	// declined: only the parameter changes
	boxes.m_answers = { { "Change µ", false }, { "Change Kg", false } };
	typeInto(MEW, "20");
	typeInto("Kg - ", "4e-06");
	EXPECT_DOUBLE_EQ(20, value(TRANSPORT, PORA::Material::MP_MEW));
	EXPECT_DOUBLE_EQ(1, value(TRANSPORT, PORA::Material::MP_SD));
	EXPECT_EQ(std::vector<double>({ 10, 6 }), transportFunction(PORA::MoistureTransport::F_mew_RH).y());
	EXPECT_EQ(std::vector<double>({ 2e-6, 1e-6 }),
		m_widget->material().m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal].y());

	// confirmed: mu(RH) and sd follow mu, Kg(Theta_l) starts at the new Kg
	boxes.m_answers = { { "Change µ", true }, { "Change Kg", true } };
	typeInto(MEW, "40");
	typeInto("Kg - ", "8e-06");
	// mu(RH) is scaled by the ratio of new to old mu, 40 / 20 = 2, so it starts at 20 and not at
	// 40, because the declined edit had left it at 10. Kg(Theta_l) is instead set to start at the
	// new value: 8e-6, although the ratio would give 4e-6.
	EXPECT_DOUBLE_EQ(20, transportFunction(PORA::MoistureTransport::F_mew_RH).y().front());
	EXPECT_DOUBLE_EQ(2, value(TRANSPORT, PORA::Material::MP_SD));
	EXPECT_DOUBLE_EQ(8e-6, m_widget->material().m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal].y().front());
	// Two edits in each of the two rounds; a declined question is asked again the next time.
	EXPECT_EQ(4, boxes.m_questions.size());
}
