#ifndef KorReportFrameFunctionsH
#define KorReportFrameFunctionsH

#include <array>
#include <map>
#include <utility>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

#include <KORVINA/Assignment.h>
#include <PLANO/ObjectVisibilities.h>
#include <PLANO/Sketch2DData.h>

namespace KORVINA {
	class Disc;
	class Project;
}

class KorReportBase;
class KorReportSettings;

/*! The assignments of a project by Assignment::type_t (material ... output). */
typedef std::array<std::vector<KORVINA::Assignment>, KORVINA::Assignment::NUM_AT> KorAssignmentLists;

/*! Output assignments at one location: the sorted distinct output names and the assignments in
	project order. */
typedef std::pair<QStringList, std::vector<KORVINA::Assignment> > OutputAssignmentGroup;

/*! Colour of every named definition of one kind. */
typedef std::map<QString, QColor> KorColorMap;

/*! Sum of the grid steps first .. last, both clipped to the step list; 0 for an empty range. */
double sumOfSteps(const std::vector<double> & steps, long long first, long long last);

/*! The distinct non-empty reference names of one assignment list, sorted case-sensitively. */
QStringList assignmentReferenceNames(const KorAssignmentLists & assignments, int typeIndex);

/*! Copies of the assignments of one list that refer to the name, in list order. */
std::vector<KORVINA::Assignment> assignmentsWithReference(const KorAssignmentLists & assignments, int typeIndex,
														  const QString & name);

/*! The key under which output assignments at the same place are grouped: location, range
	(unsigned) and coordinates. */
QString outputAssignmentLocationKey(const KORVINA::Assignment & assignment);

/*! Order of output groups: by their names joined with "|". */
bool outputGroupLessThan(const OutputAssignmentGroup & a, const OutputAssignmentGroup & b);

/*! The output assignments that cover (wholeConstruction true) or do not cover the whole 2D grid,
	grouped by location and sorted by their output names. */
std::vector<OutputAssignmentGroup> groupOutputAssignments(const KorAssignmentLists & assignments,
														  const KORVINA::Disc & disc, bool wholeConstruction);

/*! A copy of the map with every colour but the named one replaced by its grey value. */
KorColorMap grayOutColorsExcept(const KorColorMap & colors, const QString & name);
/*! A copy of the map with every colour replaced by its grey value. */
KorColorMap grayOutColors(const KorColorMap & colors);

/*! The data of a 2D sketch of a frame: the report's project and its helper's colours and
	assignments, the sketch options stored for (frame type, sketch number) or the defaults, and the
	report's page scale. */
/*! The set-up of the sketch options dialog of a report's 2D sketches: the project's construction
	with the report helper's colours and, per output, the ID name and default unit of its quantity
	(outputs of unknown quantities get none). */
PLANO::ConstructionViewSetup2D reportSketchDialogSetup(const KorReportBase & report, const KORVINA::Project & project);

PLANO::Sketch2DData reportSketchData2D(KorReportBase * report, KorReportSettings * settings, int frameType,
									   int sketchNumber);

/*! Materials partly visible, everything else hidden. */
void materialsOnlyVisibilities(PLANO::ObjectVisibilities & visibilities);

/*! The four functions below make a sketch show one definition of their kind: materials partly
	visible, the other kinds hidden, and the named definition in its colour (interfaces and contact
	conditions: the others greyed; initial and field conditions: hatched areas of the named one only). */
void highlightContactCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name);
void highlightFieldCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name);
void highlightInitialCondition(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name);
void highlightInterface(PLANO::Sketch2DData & data, const KorColorMap & colors, const QString & name);

#endif // KorReportFrameFunctionsH
