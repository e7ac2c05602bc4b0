/*
 * Completes the project before the grid is built and later ties assessment outputs to numbered
 * elements. setupDefinitions filters assignments, adds default initial conditions, finds the inner
 * and outer surface cells, generates assessment outputs, replaces engineering interfaces by
 * detailed ones and only then checks parameters. It calls buildLayerRanges to get the material
 * layers of a one-dimensional construction. collectAssessmentElementSets belongs to a later step,
 * since it needs numbered elements, and it reads the surface index and layer ranges that
 * setupDefinitions left in the members.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/SetupChecks.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::setupDefinitions]";

void progress(const ZEK::MessageFormatter & msg) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, FUNC_ID, 1);
}

/*! 0 for a 1D construction along x, 1 along y, -1 for any other grid. */
int oneDDirection(const KORVINA::Disc & disc) {
	// The decision rests on cell counts alone: 40 x 1 x 1 gives 0 and 1 x 40 x 1 gives 1, while a
	// single cell and a 40 x 2 grid both give -1. An empty z list passes like a single z cell,
	// because only nz > 1 is refused.
	const std::size_t nx = disc.XSteps.m_data.size(), ny = disc.YSteps.m_data.size(), nz = disc.ZSteps.m_data.size();
	if (nz > 1)
		return -1;
	if (nx >= 2 && ny == 1)
		return 0;
	if (ny >= 2 && nx == 1)
		return 1;
	return -1;
}

} // namespace


void ModelImpl::setupDefinitions() {
	typedef KORVINA::Assignment A;
	progress(ZEK::MessageFormatter("\n"));

	progress(ZEK::MessageFormatter("Checking assignments for valid ranges\n"));
	{
		ZEK::MessageIndentor indent;
		// Usable assignments are collected in their given order and swapped in, so nothing is
		// erased while the loop runs. The order matters: buildLayerRanges lets a later material
		// assignment overwrite an earlier one.
		std::vector<A> kept;
		for (const A & a : m_project.m_assignments.m_assignments) {
			if (KORVINA::SetupChecks::skippedByTheRun(a)) {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Assignment '%1' has illegal range '%2' set or range was "
																"specified in illegal format. Assignment is skipped.")
										  .arg(a.m_reference).arg(a.rangeAndLocationString()),
										  ZEK::MessageType::Warning, FUNC_ID, -1);
				continue;
			}
			kept.push_back(a);
		}
		m_project.m_assignments.m_assignments.swap(kept);
	}

	m_project.clean();

	progress(ZEK::MessageFormatter("Creating default initial conditions\n"));
	{
		ZEK::MessageIndentor indent;
		const KORVINA::Init & init = m_project.m_init;
		// The code relies on at least two entries in a fixed order, temperature first and relative
		// humidity second.
		const std::vector<KORVINA::InitialCond> defaults = KORVINA::SetupChecks::defaultInitialConditions(init);
		const KORVINA::InitialCond & temperature = defaults[0];
		const KORVINA::InitialCond & humidity = defaults[1];
		// Values are held in K and as a fraction, and only the messages convert them: 293.15 is
		// shown as 20 degC and 0.8 as 80 %.
		progress(ZEK::MessageFormatter("Default initial temperature = %1 degC\n").arg(temperature.m_value.value - 273.15));
		progress(ZEK::MessageFormatter("Default initial relative humidity = %1 %%\n").arg(humidity.m_value.value * 100));
		m_project.m_conditions.m_initialConditions.push_back(temperature);
		m_project.m_conditions.m_initialConditions.push_back(humidity);

		const KORVINA::Disc & disc = m_project.m_disc;
		// Turns a cell count into the last zero-based index, so 20 cells give 19. An empty list
		// gives 0, because 0 - 1 would wrap around to a huge unsigned number.
		const auto last = [](std::size_t count) { return count == 0 ? 0u : static_cast<unsigned int>(count - 1); };
		A whole;
		whole.m_type = A::AT_InitialCondition;
		whole.m_location = A::AL_Element;
		whole.m_range.set(0, 0, 0, last(disc.XSteps.m_data.size()), last(disc.YSteps.m_data.size()),
						  last(disc.ZSteps.m_data.size()));
		std::vector<A> & list = m_project.m_assignments.m_assignments;
		whole.m_reference = temperature.m_name;
		// Inserting at the front keeps the project's own assignments behind the defaults. The
		// second insert pushes the first one back, so the list starts with humidity, then
		// temperature, then the rest.
		list.insert(list.begin(), whole);
		whole.m_reference = humidity.m_name;
		list.insert(list.begin(), whole);
	}

	m_salts.initSolutions(*this, m_project);

	progress(ZEK::MessageFormatter("Creating definitions for assessments/reports\n"));
	{
		ZEK::MessageIndentor indent;
		// -1 means that no such surface was found. Both are reset because the loop below sets them
		// only for a matching interface, and the mould check tests for -1.
		m_innerSurfaceIndex = -1;
		m_outerSurfaceIndex = -1;
		const int dir = oneDDirection(m_project.m_disc);
		if (dir >= 0) {
			const unsigned int n = static_cast<unsigned int>(dir == 0 ? m_project.m_disc.XSteps.m_data.size()
																	  : m_project.m_disc.YSteps.m_data.size());
			std::string startName, endName;
			// Looks for the interfaces assigned to exactly one end cell. With 50 cells, the range
			// 0..0 names the start and 49..49 the end, while 0..49 names neither. If several
			// assignments fit the same end, the last one wins.
			for (const A & a : m_project.m_assignments.m_assignments) {
				if (a.m_type != A::AT_Interface)
					continue;
				const unsigned int first = dir == 0 ? a.m_range.m_left : a.m_range.m_bottom;
				const unsigned int lastCell = dir == 0 ? a.m_range.m_right : a.m_range.m_top;
				if (first == 0 && lastCell == 0)
					startName = a.m_reference;
				else if (first == n - 1 && lastCell == n - 1)
					endName = a.m_reference;
			}
			for (const KORVINA::Interface & iface : m_project.m_conditions.m_interfaces) {
				int index = -1;
				// The check for an empty name keeps an unnamed interface from matching an end that
				// has no assignment.
				if (!startName.empty() && iface.m_name == startName)
					index = 0;
				else if (!endName.empty() && iface.m_name == endName)
					index = static_cast<int>(n - 1);
				if (index < 0)
					continue;
				// a detailed interface faces the climate of its side
				const bool detailed = iface.m_type == KORVINA::Interface::IT_Detailed;
				const KORVINA::Interface::otherSideType_t side = iface.m_otherSideType;
				// The climate decides which surface is which, not the position, so the inner
				// surface may be at either end of the grid. This has to run before the engineering
				// interfaces are replaced further down, as it depends on their original types.
				if (iface.m_type == KORVINA::Interface::IT_EngineeringIndoor
					|| (detailed && side == KORVINA::Interface::OST_SideIndoor))
					m_innerSurfaceIndex = index;
				else if (iface.m_type == KORVINA::Interface::IT_EngineeringOutdoor
						 || iface.m_type == KORVINA::Interface::IT_GroundContact
						 || (detailed && (side == KORVINA::Interface::OST_SideOutdoor
										  || side == KORVINA::Interface::OST_SideGround)))
					m_outerSurfaceIndex = index;
			}
		}
		KORVINA::Assessment & assessment = m_project.m_assessment;
		if ((m_innerSurfaceIndex == -1 || m_outerSurfaceIndex == -1)
			&& assessment.m_selectedTypes.count(KORVINA::Assessment::AT_MoldGrowth) > 0)
		{
			// the mould check needs an inner surface facing indoor and an outer one facing outdoor or ground
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Mould growth assessment dropped: %1\n").arg(
				dir < 0 ? std::string("the construction is not one-dimensional.")
						: std::string("the construction needs one interface facing the indoor climate and one facing "
									  "the outdoor climate or the ground (set the side of detailed interfaces).")),
				ZEK::MessageType::Warning, FUNC_ID, 1);
			// Dropping the type with a warning leaves the other selected assessments in place. It
			// has to happen before generateOutputs is called for the selection.
			assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoldGrowth);
		}
		if (!assessment.m_selectedTypes.empty()) {
			assessment.checkParameters(m_project.m_init.m_balanceEquationModule, m_project.m_outputs.m_grids);
			buildLayerRanges();
			// The list is empty just when the grid is not one-dimensional, since in a 1D grid the
			// first cell already opens a layer. The types to keep go into a second set, because
			// erasing from the set being iterated would invalidate the loop's iterator.
			if (m_layerRanges.empty()) {
				std::set<KORVINA::Assessment::AssessmentType> keep;
				for (KORVINA::Assessment::AssessmentType t : assessment.m_selectedTypes) {
					if (t == KORVINA::Assessment::AT_MoistureAccumulation || t == KORVINA::Assessment::AT_IceCriteriaDIN4108)
						keep.insert(t);
					else
						ZEK::postFormattedMessage(ZEK::MessageFormatter("Assessment '%1' dropped: the construction has no layers "
															   "to evaluate.\n")
										 .arg(KORVINA::KeywordList::Keyword("Assessment::AssessmentType", t)),
										 ZEK::MessageType::Warning, FUNC_ID, 1);
				}
				assessment.m_selectedTypes.swap(keep);
			}
			// The layer count must come from the final m_layerRanges: collectAssessmentElementSets
			// later uses the number at the end of an output name as an index into that same list.
			assessment.generateOutputs(m_project.m_outputs, static_cast<int>(m_layerRanges.size()));
		}
	}

	progress(ZEK::MessageFormatter("Creating interface definitions for engineering models\n"));
	{
		ZEK::MessageIndentor indent;
		for (KORVINA::Interface & iface : m_project.m_conditions.m_interfaces) {
			if (iface.m_type != KORVINA::Interface::IT_EngineeringIndoor &&
				iface.m_type != KORVINA::Interface::IT_EngineeringOutdoor &&
				iface.m_type != KORVINA::Interface::IT_GroundContact)
				continue;
			progress(ZEK::MessageFormatter("Interface '%1' [%2] transformed to detailed model\n").arg(iface.m_name)
					 .arg(KORVINA::KeywordList::Keyword("Interface::type_t", iface.m_type)));
			KORVINA::Interface detailed;
			iface.generateDetailedInterface(detailed, m_project.m_conditions.m_boundaryConditions,
											m_project.m_conditions.m_climateConditions);
			// Overwriting the entry keeps the length and order of the list being iterated, but the
			// original interface type is lost from here on.
			iface = detailed;
		}
	}

	try {
		// This comes last so that the check sees the project with the defaults, generated outputs
		// and detailed interfaces added above. The flags are rebuilt from zero, and bit 0 is set
		// as soon as one contact condition depends on the exchange velocity.
		m_contactCondFlags = 0;
		m_project.checkParameters();
		for (KORVINA::ContactCond & cc : m_project.m_conditions.m_contactConditions) {
			cc.prepareCalculation();
			if (cc.m_kind == KORVINA::ContactCond::CK_ExchangeVelocityDependent)
				m_contactCondFlags |= 1u;
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Definition has invalid parameters or couldn't be initialised.", FUNC_ID);
	}
}


// Writes the material reference of each cell along the construction into a list, then joins equal
// neighbours to ranges with inclusive ends. Cells A A B B B A give A 0..1, B 2..4 and A 5..5, so a
// material that returns after another one forms a new layer. Any grid that is not one-dimensional
// leaves the list empty.
void ModelImpl::buildLayerRanges() {
	m_layerRanges.clear();
	const int dir = oneDDirection(m_project.m_disc);
	if (dir < 0)
		return;
	const std::size_t n = dir == 0 ? m_project.m_disc.XSteps.m_data.size() : m_project.m_disc.YSteps.m_data.size();
	// A cell without a material assignment keeps an empty name. Adjoining cells of this kind form
	// a range too, and it counts in the layer numbering.
	std::vector<std::string> names(n);
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material)
			continue;
		const unsigned int first = dir == 0 ? a.m_range.m_left : a.m_range.m_bottom;
		const unsigned int last = dir == 0 ? a.m_range.m_right : a.m_range.m_top;
		// ranges beyond the grid are clipped; the project check rejects them anyway
		for (std::size_t c = first; c <= last && c < n; ++c)
			names[c] = a.m_reference;
	}
	for (std::size_t c = 0; c < n; ++c) {
		if (c == 0 || names[c] != names[c - 1])
			m_layerRanges.push_back(LayerRange{ names[c], static_cast<unsigned int>(c), static_cast<unsigned int>(c) });
		else
			m_layerRanges.back().m_last = static_cast<unsigned int>(c);
	}
}


// Needs m_elements and the element numbers in the matrix, as well as m_innerSurfaceIndex and
// m_layerRanges from setupDefinitions. For each generated assessment output it adds element
// numbers to the index set of the project's output file.
void ModelImpl::collectAssessmentElementSets(const ZEK::matrix_3d<Element> & elementMatrix) {
	const int dir = oneDDirection(m_project.m_disc);
	// cell index along the 1D direction -> element number (through the numbering, void cells skipped)
	const auto elementOfCell = [&](unsigned int c) {
		if (dir < 0)
			return Element::NO_NUMBER;
		const unsigned int i = dir == 0 ? c : 0, j = dir == 0 ? 0 : c;
		if (i >= elementMatrix.xSize() || j >= elementMatrix.ySize() || elementMatrix.zSize() == 0)
			return Element::NO_NUMBER;
		return elementMatrix[0][j][i].m_number;
	};
	const auto insert = [](KORVINA::OutputFile & of, unsigned int number) {
		if (number != Element::NO_NUMBER)
			of.m_indices.insert(static_cast<int>(number));
	};

	const KORVINA::Assessment & assessment = m_project.m_assessment;
	for (const auto & entry : assessment.m_assessmentOutputs) {
		for (const KORVINA::OutputFile & generated : entry.second) {
			KORVINA::OutputFile * output = nullptr;
			// The assessment's own list is const here, so the indices go into the project's output
			// file of the same name. The pointer stays valid because the loop adds no files to
			// that list.
			for (KORVINA::OutputFile & of : m_project.m_outputs.m_outputFiles)
				if (of.m_name == generated.m_name) {
					output = &of;
					break;
				}
			if (output == nullptr)
				continue;
			switch (KORVINA::Assessment::assignmentTypeOf(entry.first)) {
				case KORVINA::Assessment::AST_TotalConstruction :
					for (const Element & e : m_elements)
						insert(*output, e.m_number);
					break;
				case KORVINA::Assessment::AST_InnerSurface :
					if (m_innerSurfaceIndex >= 0)
						insert(*output, elementOfCell(static_cast<unsigned int>(m_innerSurfaceIndex)));
					break;
				case KORVINA::Assessment::AST_1DLayer : {
					// The layer index is the text after the last underscore: a name ending in _2
					// selects m_layerRanges[2], and if that spans 5..9, the elements of cells 5 to
					// 9 are added. A name without an underscore or an index past the last layer
					// adds nothing, while text that cannot be converted raises an exception.
					const std::size_t pos = output->m_name.rfind('_');
					if (pos == std::string::npos)
						break;
					const std::string text = output->m_name.substr(pos + 1);
					unsigned int layer = 0;
					try {
						layer = ZEK::string2val<unsigned int>(text);
					}
					catch (ZEK::Exception &) {
						throw ZEK::Exception(ZEK::MessageFormatter("Invalid layer index '%1' in '1DLayer' assignment.")
											 .arg(text), "[ModelImpl::setupDiscretization]");
					}
					if (layer < m_layerRanges.size())
						for (unsigned int c = m_layerRanges[layer].m_first; c <= m_layerRanges[layer].m_last; ++c)
							insert(*output, elementOfCell(c));
				} break;
				default : break;
			}
		}
	}
}

} // namespace KORVINA_MODEL
