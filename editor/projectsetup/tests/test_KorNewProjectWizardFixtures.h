#ifndef test_KorNewProjectWizardFixturesH
#define test_KorNewProjectWizardFixturesH

// Common pieces of the tests of the interfaces and outputs pages and of the wizard: settings with
// the editor's quantity list, recorded critical boxes, a field page that stands in for the pages
// that publish the fields a page reads, and a small layered project.

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QString>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Quantity.h>
#include <ZEK/QuantityManager.h>
#include <ZEK/Unit.h>

#include "KorSettings.h"
#include "KorWizardSeed.h"

namespace WizardTest {

/*! The child widget of that class and object name (a test failure when there is none). */
template <typename T>
T * child(const QObject & parent, const char * name) {
	T * w = parent.findChild<T *>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

/*! Publishes the fields of the other wizard pages: the named bool fields as check boxes and the
	named int fields as spin boxes; tests set them with QWizard::setField(). */
class FieldPage : public QWizardPage {
public:
	FieldPage(const std::vector<const char *> & boolFields, const std::vector<const char *> & intFields) {
		QVBoxLayout * layout = new QVBoxLayout(this);
		for (const char * name : boolFields) {
			QCheckBox * box = new QCheckBox(this);
			layout->addWidget(box);
			registerField(name, box);
		}
		for (const char * name : intFields) {
			QSpinBox * box = new QSpinBox(this);
			box->setRange(0, 100);
			layout->addWidget(box);
			registerField(name, box);
		}
	}
};

/*! Settings with the editor's quantity list (the built-in list and the two summation fluxes the
	main window adds) and the critical boxes recorded. */
class SettingsFixture : public ::testing::Test {
protected:
	SettingsFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorProjectsetupTests"))
	{
		m_settings->setDefaults();
		ZEK::QuantityManager & quantities = m_settings->m_quantityManager;
		quantities.read(ZEK::QuantityManager::builtInQuantityList());
		quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat", "heat", ZEK::Unit("W/m2"),
			ZEK::Color()));
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
		};
	}
	~SettingsFixture() override {
		Panelo::Dialogs::restoreDefaults();
	}

	std::unique_ptr<KorSettings>					m_settings;
	/*! (title, text) of every critical box. */
	std::vector<std::pair<QString, QString>>		m_criticals;
};

/*! A material assignment of one element. */
inline KORVINA::Assignment materialAt(const std::string & name, unsigned int column, unsigned int row) {
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Material;
	a.m_location = KORVINA::Assignment::AL_Element;
	a.m_range.set(column, row, 0, column, row, 0);
	a.m_reference = name;
	return a;
}

/*! The project as the geometry page leaves it for three layers A (0.2 m, outermost), B (0.1 m)
	and C (0.05 m): type 0 as columns, type 1 as rows with A on top. */
inline KORVINA::Project layeredProject(int geometryType) {
	KORVINA::Project p;
	std::vector<KORVINA::Assignment> & a = p.m_assignments.m_assignments;
	if (geometryType == WGT_1DHorizontal) {
		p.m_disc.XSteps.m_data = { 1.0 };
		p.m_disc.YSteps.m_data = { 0.05, 0.1, 0.2 };
		a = { materialAt("A", 0, 2), materialAt("B", 0, 1), materialAt("C", 0, 0) };
	}
	else {
		p.m_disc.XSteps.m_data = { 0.2, 0.1, 0.05 };
		p.m_disc.YSteps.m_data = { 1.0 };
		a = { materialAt("A", 0, 0), materialAt("B", 1, 0), materialAt("C", 2, 0) };
	}
	p.m_disc.ZSteps.m_data = { 1.0 };
	return p;
}

/*! The assignments of one type. */
inline std::vector<KORVINA::Assignment> assignmentsOfType(const KORVINA::Project & p, KORVINA::Assignment::type_t type) {
	std::vector<KORVINA::Assignment> res;
	for (const KORVINA::Assignment & a : p.m_assignments.m_assignments)
		if (a.m_type == type)
			res.push_back(a);
	return res;
}

/*! A number as a short text (six digits). */
inline std::string number(double value) {
	std::ostringstream out;
	out << value;
	return out.str();
}

/*! "reference@location[left,bottom,back-right,top,front]" of an assignment, for compact checks;
	a coordinate assignment adds its point "(x y z)". */
inline std::string describe(const KORVINA::Assignment & a) {
	const KORVINA::Range & r = a.m_range;
	return a.m_reference + "@" + std::to_string(a.m_location) + "[" + std::to_string(r.m_left) + ","
		+ std::to_string(r.m_bottom) + "," + std::to_string(r.m_back) + "-" + std::to_string(r.m_right) + ","
		+ std::to_string(r.m_top) + "," + std::to_string(r.m_front) + "]"
		+ (a.m_location == KORVINA::Assignment::AL_Coordinate ? "(" + number(a.m_x) + " " + number(a.m_y) + " "
			+ number(a.m_z) + ")" : std::string());
}

} // namespace WizardTest

#endif // test_KorNewProjectWizardFixturesH
