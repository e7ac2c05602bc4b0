/*
 * Turns the assessments selected in a project into extra outputs of the run. readXML() collects
 * the selected types, checkParameters() tests them against the balance equation module and the
 * existing output grids, and generateOutputs() then appends two internal grids and the output
 * files the types need. The checks have to come before the generation, because checkParameters()
 * refuses the yearly grid name that generateOutputs() adds. With no type selected, both return
 * without doing anything. The generated definitions are also kept per type in m_assessmentOutputs.
 */
#include <KORVINA/Assessment.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGrid.h>
#include <KORVINA/Outputs.h>

namespace KORVINA {

// Output files refer to their grid by name, so the grids and the generated files must use these
// same constants.
const char * const Assessment::YEARLY_GRID_NAME = "$INTERNAL_1a$";
const char * const Assessment::HOURLY_GRID_NAME = "$INTERNAL_1h$";

namespace {

/*! An internal output grid with one open-ended interval of the given step ("1 a", "1 h"). */
OutputGrid internalGrid(const char * name, const char * stepSize) {
	OutputGrid g;
	g.m_name = name;
	Interval iv;
	// A duration of zero and no end time leave the interval open-ended, so the grid covers a run
	// of any length.
	iv.m_para[Interval::IP_DURATION].set(KeywordList::Keyword("Interval::para_t", Interval::IP_DURATION), "0 a");
	iv.m_para[Interval::IP_STEPSIZE].set(KeywordList::Keyword("Interval::para_t", Interval::IP_STEPSIZE), stepSize);
	g.m_intervals.push_back(iv);
	return g;
}

/*! An internal output definition. */
OutputFile internalOutput(const std::string & name, const char * grid, const char * quantity, const char * unit,
						  OutputFile::space_type_t spaceType, OutputFile::time_type_t timeType)
{
	OutputFile f;
	f.m_name = name;
	f.m_gridName = grid;
	f.m_quantity = quantity;
	f.m_unit = unit;
	f.m_spaceType = spaceType;
	f.m_timeType = timeType;
	return f;
}

} // namespace


void Assessment::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Assessment::readXML]";
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & cName = c->ValueStr();
		try {
			// Thrown inside the try block, so the handler below adds the element name to this
			// refusal as well.
			if (cName != "AssessmentTypes")
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in Assessment element.")
									 .arg(cName), FUNC_ID);
			// GetText() returns null for an element without text; the next line turns that into an
			// empty string, since a std::string must not be built from null.
			const char * text = c->GetText();
			const std::vector<std::string> pieces = ZEK::explodeLimited(text != nullptr ? text : "", ',');
			for (const std::string & piece : pieces) {
				try {
					m_selectedTypes.insert(static_cast<AssessmentType>(
						KeywordList::Enumeration("Assessment::AssessmentType", piece)));
				}
				catch (ZEK::Exception & ex) {
					// Names the single keyword at fault; the outer handler then adds the element,
					// so the message leads from the keyword outwards.
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid keyword %1 in 'AssessmentTypes' element in "
																   "Assessment.").arg(piece), FUNC_ID);
				}
			}
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading element '%1' in Assessment element.")
								 .arg(cName), FUNC_ID);
		}
		catch (std::exception & ex) {
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading element '%2 in Assessment element.")
								 .arg(ex.what()).arg(cName), FUNC_ID);
		}
	}
}


void Assessment::checkParameters(const std::string & balanceEquationModule, const std::vector<OutputGrid> & grids) const {
	const char * const FUNC_ID = "[Assessment::checkParameters]";
	// Without a selection, every module and grid name is accepted, because generateOutputs() adds
	// nothing either.
	if (m_selectedTypes.empty())
		return;
	if (balanceEquationModule != "BEHeatMoisture" && balanceEquationModule != "BEHeatAirMoisture")
		throw ZEK::Exception("Currently, all assessments require hygrothermal simulation, i.e. heat and moisture "
							 "balance equations!", FUNC_ID);
	for (const OutputGrid & g : grids) {
		// generateOutputs() appends a grid of this name. A project grid that already had it would
		// make the reference by name ambiguous.
		if (g.m_name == YEARLY_GRID_NAME)
			throw ZEK::Exception(ZEK::MessageFormatter("Project contains an output grid with the reserved name '%1', "
													   "which is not allowed when assessments are configured!")
								 .arg(YEARLY_GRID_NAME), FUNC_ID);
	}
}


// Each call appends the grids and files again, so it should run once for a set of outputs.
void Assessment::generateOutputs(Outputs & outputs, int numberOfSingleLayers) {
	const char * const FUNC_ID = "[Assessment::generateOutputs]";
	if (m_selectedTypes.empty())
		return;
	outputs.m_grids.push_back(internalGrid(YEARLY_GRID_NAME, "1 a"));
	outputs.m_grids.push_back(internalGrid(HOURLY_GRID_NAME, "1 h"));

	// Stores a definition twice: in the outputs of the run and under its assessment type, where it
	// can be looked up later.
	auto add = [&](AssessmentType t, const OutputFile & f) {
		outputs.m_outputFiles.push_back(f);
		m_assessmentOutputs[t].push_back(f);
	};

	if (m_selectedTypes.count(AT_MoistureAccumulation) != 0) {
		ZEK::postMessage("Creating output file 'Internal_MoistMassIntegral'.\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		// The same moisture integral is requested on both grids, once with yearly and once with
		// hourly steps, under different names.
		add(AT_MoistureAccumulation, internalOutput("Internal_MoistMassIntegral", YEARLY_GRID_NAME, "MoistureMassDensity",
													"kg", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE));
		add(AT_MoistureAccumulation, internalOutput("Internal_MoistMassIntegral_1h", HOURLY_GRID_NAME, "MoistureMassDensity",
													"kg", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE));
	}
	if (m_selectedTypes.count(AT_MoistureAccumulationSingle) != 0) {
		// File names end in the layer index: for three layers they are _0, _1 and _2. A count of
		// zero or less adds no file.
		for (int i = 0; i < numberOfSingleLayers; ++i)
			add(AT_MoistureAccumulationSingle,
				internalOutput("Internal_MoistMassIntegral_1h_" + std::to_string(i), HOURLY_GRID_NAME,
							   "MoistureMassDensity", "kg", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE));
	}
	if (m_selectedTypes.count(AT_IceCriteriaDIN4108) != 0) {
		ZEK::postMessage("Creating output file 'Internal_IceCheckIntegral'.\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		// The one output here that is integrated over time, hence the unit h; the others use
		// OTT_NONE.
		add(AT_IceCriteriaDIN4108, internalOutput("Internal_IceCheckIntegral", YEARLY_GRID_NAME, "IceCriteriaDIN4108_3",
												  "h", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL));
	}
	if (m_selectedTypes.count(AT_MoldGrowth) != 0) {
		ZEK::postMessage("Creating output files for mould assessment.\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		// Temperature and relative humidity form a pair on the same hourly grid, both as means
		// over space, so their values belong to the same output times.
		add(AT_MoldGrowth, internalOutput("Internal_MouldCheckTemperature", HOURLY_GRID_NAME, "Temperature", "C",
										  OutputFile::OST_MEAN, OutputFile::OTT_NONE));
		add(AT_MoldGrowth, internalOutput("Internal_MouldCheckRH", HOURLY_GRID_NAME, "RelativeHumidity", "%",
										  OutputFile::OST_MEAN, OutputFile::OTT_NONE));
	}
}


// Tells what kind of region an assessment is assigned to. NUM_AST stands for no valid kind, so
// callers must test for it before using the result as an index.
Assessment::AssignmentType Assessment::assignmentTypeOf(AssessmentType t) {
	switch (t) {
		case AT_MoistureAccumulation :
		case AT_IceCriteriaDIN4108 :
			return AST_TotalConstruction;
		case AT_MoistureAccumulationSingle :
			return AST_1DLayer;
		case AT_MoldGrowth :
			return AST_InnerSurface;
		default :
			return NUM_AST;
	}
}

} // namespace KORVINA
