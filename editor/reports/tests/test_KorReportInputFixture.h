#ifndef test_KorReportInputFixtureH
#define test_KorReportInputFixtureH

// Projects and a preview for the tests of the input reports and their preview pages.

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportPreview.h>

#include "KorProjectHandler.h"
#include "KorReportSettings.h"

namespace InputReportTest {

inline void setSteps(ZEK::UnitVector & v, const std::vector<double> & widths) {
	v.m_data = widths;
	v.m_unit = ZEK::Unit("m");
}

inline KORVINA::Project gridProject(const std::vector<double> & x, const std::vector<double> & y) {
	KORVINA::Project p;
	setSteps(p.m_disc.XSteps, x);
	setSteps(p.m_disc.YSteps, y);
	setSteps(p.m_disc.ZSteps, { 1 });
	return p;
}

inline KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, const std::string & reference,
									  unsigned int x1, unsigned int x2, unsigned int y1, unsigned int y2,
									  KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_location = location;
	a.m_reference = reference;
	a.m_range.set(x1, y1, 0, x2, y2, 0);
	return a;
}

inline KORVINA::Interface makeInterface(const std::string & name, KORVINA::Interface::type_t type) {
	KORVINA::Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	if (type == KORVINA::Interface::IT_EngineeringIndoor)
		iface.m_climateTypeIndoor = KORVINA::Interface::CTI_IndoorDIN4108_2014;
	else if (type == KORVINA::Interface::IT_EngineeringOutdoor)
		iface.m_climateTypeOutdoor = KORVINA::Interface::CTO_OutdoorDIN4108;
	return iface;
}

/*! Three elements along x (or y) with an indoor interface on the first and an outdoor one on the last side. */
inline KORVINA::Project wall1D(bool alongX = true) {
	const std::vector<double> widths = { 0.1, 0.2, 0.3 };
	KORVINA::Project p = alongX ? gridProject(widths, { 1 }) : gridProject({ 1 }, widths);
	using A = KORVINA::Assignment;
	std::vector<A> & a = p.m_assignments.m_assignments;
	if (alongX) {
		a.push_back(assignment(A::AT_Interface, "Inside", 0, 0, 0, 0, A::AL_Left));
		a.push_back(assignment(A::AT_Interface, "Outside", 2, 2, 0, 0, A::AL_Right));
	}
	else {
		a.push_back(assignment(A::AT_Interface, "Inside", 0, 0, 0, 0, A::AL_Bottom));
		a.push_back(assignment(A::AT_Interface, "Outside", 0, 0, 2, 2, A::AL_Top));
	}
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", KORVINA::Interface::IT_EngineeringIndoor));
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", KORVINA::Interface::IT_EngineeringOutdoor));
	return p;
}

/*! A 3 x 2 grid without assignments but a material-free plane. */
inline KORVINA::Project plane2D() {
	return gridProject({ 0.1, 0.2, 0.3 }, { 0.5, 0.5 });
}

/*! Adds an interface of that name on the left side of column x, rows y1 ... y2. */
inline void assignInterface(KORVINA::Project & p, const std::string & name, unsigned int x, unsigned int y1,
							unsigned int y2, KORVINA::Assignment::location_t side = KORVINA::Assignment::AL_Left)
{
	p.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_Interface, name, x, x, y1, y2, side));
	for (const KORVINA::Interface & iface : p.m_conditions.m_interfaces) {
		if (iface.m_name == name)
			return;
	}
	p.m_conditions.m_interfaces.push_back(makeInterface(name, KORVINA::Interface::IT_EngineeringIndoor));
}

/*! A preview whose own dialogs never open. */
class TestPreview : public Panelo::ReportPreview {
public:
	using Panelo::ReportPreview::ReportPreview;
	QString askSaveFileName(const QString &, const QString &) override { return QString(); }
	bool askPrintDialog() override { return false; }
	void askPageSetup() override {}
	void showInformation(const QString &, const QString &) override {}
	void showCritical(const QString & title, const QString & text) override { m_critical << title << text; }

	QStringList	m_critical;
};

/*! The report settings are the test's own; the dialog hooks are restored after each test. */
class InputReportFixture : public ::testing::Test {
protected:
	InputReportFixture() {
		QLocale::setDefault(QLocale::c());
	}
	~InputReportFixture() override {
		Panelo::Dialogs::restoreDefaults();
		QLocale::setDefault(QLocale::c());
	}

	void setProject(const KORVINA::Project & project) {
		m_project = project;
	}

	/*! A page-sized image on which reports are laid out. */
	static QImage page() {
		QImage image(900, 1270, QImage::Format_RGB32);
		image.setDotsPerMeterX(3780);
		image.setDotsPerMeterY(3780);
		return image;
	}

	KorReportSettings								m_settings;
	KORVINA::Project								m_project;
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
};

} // namespace InputReportTest

#endif // test_KorReportInputFixtureH
