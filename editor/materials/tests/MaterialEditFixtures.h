#ifndef MaterialEditFixturesH
#define MaterialEditFixturesH

#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include <PORA/Material.h>

class KorSettings;
class QTableWidget;

namespace GRAFO {
class Chart;
}

/*! Materials and helpers shared by the material editor tests. */
namespace MaterialEditFixtures {

/*! Sets a base parameter (value in the unit given) with its keyword. */
void setParameter(PORA::Material & m, int group, int index, double value, const char * unit);
/*! Sets the spline from the value lists. */
void setSpline(ZEK::LinearSpline & spline, const std::vector<double> & x, const std::vector<double> & y);

/*! A plaster with density, heat capacity and thermal conductivity only. */
PORA::Material thermalMaterial();
/*! A brick with the moisture storage (Theta_l(pC) and its inverse), liquid conductivity and
	vapour permeability functions and the matching base parameters: porosity 0.3, Theta_eff 0.25,
	Aw 0.1, Kleff from lgKl's last value, mu 10, sd 1. */
PORA::Material hygrothermalMaterial();

/*! Writes the material with the material writer and returns the file name (".m6"). */
QString writeMaterial(const PORA::Material & m, const std::string & path);

/*! The texts of a column of the table. */
QStringList columnTexts(const QTableWidget * table, int column);
/*! The row of the table whose first cell ends with the description (-1 when none). */
int rowOf(const QTableWidget * table, const QString & prefix);

/*! Settings with empty stores and the database directories given, made the instance. */
std::unique_ptr<KorSettings> makeSettings(const QString & builtInDir, const QString & userDir);

/*! The bytes of the file. */
std::string fileText(const std::string & path);
/*! The material as the material writer writes it. */
std::string writerText(PORA::Material m);

/*! The chart replotted, the width of the axis title as it is laid out (before a vertical one is
	turned) less the room its axis gives it: positive where the title is clipped. */
double axisTitleOverflow(GRAFO::Chart & chart, int axisId);

/*! Records the boxes that the dialogs hooks show, as "title|text", and answers questions with
	the answer given for the title (a title without answer fails the test). */
struct DialogRecorder {
	DialogRecorder();
	QStringList					m_shown;
	QStringList					m_questions;
	std::vector<std::pair<QString, bool> >	m_answers;
};

} // namespace MaterialEditFixtures

#endif // MaterialEditFixturesH
