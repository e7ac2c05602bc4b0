#ifndef test_KorMaterialListWidgetFixtureH
#define test_KorMaterialListWidgetFixtureH

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <PORA/KeywordList.h>
#include <PORA/Material.h>
#include <ZEK/Parameter.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace MaterialListTest {

/*! A material with the name and the base parameters given (values in the units named). */
struct MaterialDef {
	std::string	m_name;
	double		m_rho = -1;		///< kg/m3, not set when negative
	double		m_lambda = -1;	///< W/mK
	double		m_ce = -1;		///< J/kgK
	double		m_mew = -1;		///< -
	double		m_theta80 = -1;	///< m3/m3
	double		m_aw = -1;		///< kg/m2s05
	double		m_kleff = -1;	///< s
};

/*! Settings, project handler and main-window stand-in; projects are written by the project
	writer into a scratch folder and loaded through the handler; material files beside them in
	materials/ are written by the material writer. Boxes are recorded as "title|text". */
class MaterialListFixture : public ::testing::Test {
protected:
	MaterialListFixture() :
		m_previousLocale(QLocale())
	{
		QSettings(ORGANISATION, APPLICATION).clear();
		m_settings.reset(new KorSettings(ORGANISATION, APPLICATION));
		m_settings->setDefaults();
		m_handler.reset(new KorProjectHandler);
		QLocale::setDefault(QLocale::c());
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.information = h.critical;
		h.exec = [this](QDialog & dialog) {
			if (!m_exec) {
				ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
				return int(QDialog::Rejected);
			}
			return m_exec(dialog);
		};
	}
	~MaterialListFixture() override {
		Panelo::Dialogs::restoreDefaults();
		QLocale::setDefault(m_previousLocale);
		m_handler.reset();
		m_settings.reset();
		QSettings(ORGANISATION, APPLICATION).clear();
	}

	/*! Writes the material as materials/<file> beside the project; returns the full path. */
	std::string writeMaterial(const std::string & file, const MaterialDef & fileDef) {
		PORA::Material m;
		m.m_identification.m_name.setString(fileDef.m_name, "en");
		set(m.m_paraStorage[PORA::Material::MP_RHO], "Material::ParaStorage", PORA::Material::MP_RHO, fileDef.m_rho, "kg/m3");
		set(m.m_paraStorage[PORA::Material::MP_CE], "Material::ParaStorage", PORA::Material::MP_CE, fileDef.m_ce, "J/kgK");
		set(m.m_paraStorage[PORA::Material::MP_THETA_80], "Material::ParaStorage", PORA::Material::MP_THETA_80, fileDef.m_theta80, "m3/m3");
		set(m.m_paraTransport[PORA::Material::MP_LAMBDA], "Material::ParaTransport", PORA::Material::MP_LAMBDA, fileDef.m_lambda, "W/mK");
		set(m.m_paraTransport[PORA::Material::MP_MEW], "Material::ParaTransport", PORA::Material::MP_MEW, fileDef.m_mew, "-");
		set(m.m_paraTransport[PORA::Material::MP_AW], "Material::ParaTransport", PORA::Material::MP_AW, fileDef.m_aw, "kg/m2s05");
		set(m.m_paraTransport[PORA::Material::MP_KLEFF], "Material::ParaTransport", PORA::Material::MP_KLEFF, fileDef.m_kleff, "s");
		const std::string path = m_dir.path("materials/" + file);
		m_dir.write("materials/" + file, "");
		m.write(ZEK::Path(path));
		return path;
	}

	/*! A reference to materials/<file> beside the project. */
	static KORVINA::MaterialReference reference(const std::string & name, const std::string & file,
		const ZEK::Color & color = ZEK::Color(200, 90, 60))
	{
		KORVINA::MaterialReference r;
		r.m_displayName = name;
		r.m_filename = ZEK::Path("${Project Directory}/materials/" + file);
		r.m_color = color;
		return r;
	}

	static KORVINA::Assignment material(const std::string & name, unsigned int left, unsigned int bottom,
		unsigned int right, unsigned int top)
	{
		KORVINA::Assignment a;
		a.m_type = KORVINA::Assignment::AT_Material;
		a.m_reference = name;
		a.m_range.set(left, bottom, 0, right, top, 0);
		return a;
	}

	/*! A 2D grid of the widths given (one stack) with the references. */
	static KORVINA::Project project(const std::vector<double> & xSteps, const std::vector<double> & ySteps,
		const std::vector<KORVINA::MaterialReference> & references)
	{
		KORVINA::Project p;
		p.m_disc.XSteps.m_data = xSteps;
		p.m_disc.YSteps.m_data = ySteps;
		p.m_disc.ZSteps.m_data = { 1.0 };
		p.m_materials.m_materials = references;
		return p;
	}

	void loadProject(const KORVINA::Project & p) {
		const std::string file = m_dir.path("project" + std::to_string(++m_fileCount) + ".k6p");
		p.writeXML(file, false);
		m_handler->loadProject(nullptr, QString::fromStdString(file), true);
		ASSERT_TRUE(m_handler->isValid());
	}

	KORVINA::Project & openProject() { return m_handler->project(); }

	static constexpr const char * ORGANISATION = "KorvinaTest";
	static constexpr const char * APPLICATION = "EditorMaterialListTests";

	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorProjectHandler>		m_handler;
	EditorTest::TestAppInterface			m_app;
	QLocale									m_previousLocale;
	int										m_fileCount = 0;
	/*! The boxes shown, as "title|text". */
	QStringList								m_boxes;
	/*! Answers the modal dialogs; without it a dialog fails the test. */
	std::function<int(QDialog &)>			m_exec;

private:
	static void set(ZEK::Parameter & p, const char * group, int index, double value, const char * unit) {
		if (value >= 0)
			p = ZEK::Parameter(PORA::KeywordList::Keyword(group, index), value, unit);
	}
};

} // namespace MaterialListTest

#endif // test_KorMaterialListWidgetFixtureH
