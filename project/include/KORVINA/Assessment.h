#ifndef KORVINA_AssessmentH
#define KORVINA_AssessmentH

#include <map>
#include <set>
#include <string>
#include <vector>

#include <KORVINA/OutputFile.h>

class TiXmlElement;

namespace KORVINA {

class OutputGrid;
class Outputs;

/*! The assessments section of a project: the standard assessments that are switched on.
	For a simulation it turns the selection into internal output grids and output files, whose
	result files the assessment reports read by name.
*/
class Assessment {
public:
	/*! The assessments (keywords of "Assessment::AssessmentType"). */
	enum AssessmentType {
		AT_MoistureAccumulation,		// Keyword: MoistureAccumulation
		AT_MoistureAccumulationSingle,	// Keyword: MoistureAccumulationSingle
		AT_MoldGrowth,					// Keyword: MoldGrowth
		AT_IceCriteriaDIN4108,			// Keyword: IceCriteriaDIN4108
		AT_WoodDegradation68800,		// Keyword: WoodDegradation68800
		AT_WoodDegradationWTA6_8,		// Keyword: WoodDegradationWTA6_8
		NUM_AT
	};

	/*! Where an assessment's outputs are evaluated (keywords of "Assessment::AssignmentType"). */
	enum AssignmentType {
		AST_TotalConstruction,			// Keyword: TotalConstruction
		AST_InnerSurface,				// Keyword: InnerSurface
		AST_OuterSurface,				// Keyword: OuterSurface
		AST_1DLayer,					// Keyword: 1DLayer
		NUM_AST
	};

	/*! Name of the internal yearly output grid. */
	static const char * const YEARLY_GRID_NAME;
	/*! Name of the internal hourly output grid. */
	static const char * const HOURLY_GRID_NAME;

	/*! Reads an Assessments element into the selection (which is not cleared first).
		Throws a ZEK::Exception.
	*/
	void readXML(const TiXmlElement * element);

	/*! Checks the selection against the balance-equation module and the project's output grids;
		nothing is tested when no assessment is selected. Throws a ZEK::Exception.
	*/
	void checkParameters(const std::string & balanceEquationModule, const std::vector<OutputGrid> & grids) const;

	/*! Appends the internal grids and output files of the selected assessments to outputs and
		records the files per assessment in m_assessmentOutputs. Nothing happens when no
		assessment is selected. Call once per simulation set-up.
		\param numberOfSingleLayers Layers for which single-layer moisture outputs are made.
	*/
	void generateOutputs(Outputs & outputs, int numberOfSingleLayers);

	/*! Where the outputs of assessment type t are evaluated; NUM_AST for none. */
	static AssignmentType assignmentTypeOf(AssessmentType t);

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and Assessments when a type is selected (the flag is not used). */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;

	/*! The selected assessments. */
	std::set<AssessmentType>								m_selectedTypes;
	/*! The internal outputs per assessment, filled only by generateOutputs(). */
	std::map<AssessmentType, std::vector<OutputFile> >		m_assessmentOutputs;
};

} // namespace KORVINA

#endif // KORVINA_AssessmentH
