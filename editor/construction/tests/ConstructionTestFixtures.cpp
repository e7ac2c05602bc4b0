/*
 * Builds small projects in memory and gives tests the settings and project handler they run with.
 * A test passes a project to loadProject(), which writes it to the scratch directory and opens
 * that file through the handler, so the test works on what survived writing and reading. Changes
 * go through project(), and projectXML() writes the open project out again for comparison.
 */
#include "ConstructionTestFixtures.h"

#include <fstream>
#include <sstream>

#include <QSettings>

#include <KORVINA/MaterialReference.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "core/tests/DockListTestSupport.h"

namespace ConstructionTest {

namespace {

const char * const ORGANISATION = "KorvinaTest";
const char * const APPLICATION = "EditorConstructionTests";

KORVINA::MaterialReference material(const std::string & name, const ZEK::Color & color) {
	KORVINA::MaterialReference m;
	m.m_displayName = name;
	m.m_filename = ZEK::Path("${Project Directory}/materials/" + name + ".m6");
	m.m_color = color;
	return m;
}

} // namespace


KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, const std::string & reference,
	unsigned int left, unsigned int bottom, unsigned int right, unsigned int top,
	KORVINA::Assignment::location_t location)
{
	return DockListTest::assignment(type, reference, left, bottom, right, top, location);
}


KORVINA::Assignment coordinate(double x, double y, const std::string & reference) {
	KORVINA::Assignment a;
	a.m_type = KORVINA::Assignment::AT_Output;
	a.m_reference = reference;
	a.m_location = KORVINA::Assignment::AL_Coordinate;
	a.m_x = x;
	a.m_y = y;
	return a;
}


KORVINA::Project gridProject(const std::vector<double> & xSteps, const std::vector<double> & ySteps,
	const std::vector<double> & zSteps)
{
	KORVINA::Project p;
	p.m_disc.XSteps.m_data = xSteps;
	p.m_disc.YSteps.m_data = ySteps;
	p.m_disc.ZSteps.m_data = zSteps;
	p.m_materials.m_materials.push_back(material("Brick", ZEK::Color(200, 90, 60)));
	p.m_materials.m_materials.push_back(material("Insulation", ZEK::Color(250, 230, 120)));
	return p;
}


KORVINA::Project wallProject() {
	KORVINA::Project p = gridProject({ 0.2, 0.3, 0.5 }, { 0.1, 0.3 });
	// Ranges include both ends: this entry covers row 0 in columns 0 to 2, the next one row 1 in
	// columns 0 and 1, so 5 of the 6 cells are brick.
	p.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 0, 2, 0));
	p.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 1, 1, 1));
	return p;
}


ConstructionFixture::ConstructionFixture() :
	m_settings(new KorSettings(ORGANISATION, APPLICATION)),
	m_handler(new KorProjectHandler),
	m_previousLocale(QLocale())
{
	// Removes values left by a run that ended before its destructor, so that every test starts
	// from the defaults set next.
	QSettings(ORGANISATION, APPLICATION).clear();
	m_settings->setDefaults();
	QLocale::setDefault(QLocale::c());
}


ConstructionFixture::~ConstructionFixture() {
	QLocale::setDefault(m_previousLocale);
	// The handler goes first, while the settings object still exists; the stored values are
	// cleared only after that.
	m_handler.reset();
	QSettings(ORGANISATION, APPLICATION).clear();
	m_settings.reset();
}


void ConstructionFixture::loadProject(const KORVINA::Project & project) {
	// The counter gives each load its own file: project1.k6p, project2.k6p and so on, so a second
	// load does not overwrite the file of the project still open.
	const std::string file = m_dir.path("project" + std::to_string(++m_fileCount) + ".k6p");
	project.writeXML(file, false);
	m_handler->loadProject(nullptr, QString::fromStdString(file), true);
	// A failed ASSERT only returns from this helper; the calling test continues.
	ASSERT_TRUE(m_handler->isValid());
}


std::string ConstructionFixture::projectXML() {
	const std::string path = m_dir.path("snapshot.k6p");
	project().writeXML(path, false);
	std::ifstream in(path, std::ios::binary);
	// Binary mode keeps line ends as they were written.
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}


KORVINA::Project & ConstructionFixture::project() {
	return m_handler->project();
}

} // namespace ConstructionTest
