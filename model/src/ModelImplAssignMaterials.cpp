/*
 * Gives the grid cells their material and the orientation of its axes, following the material
 * assignments of the project in order. Each assignment is resolved to an entry of the loaded
 * materials, checked for a usable direction type and then written to the cells of its range, where
 * a later assignment replaces an earlier one. The ranges are collected per material on the way and
 * printed at the end, so nothing is listed if an assignment throws.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <map>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace KORVINA_MODEL {

// The rows of the direction table are picked by the numeric value of the anisotropy type, so their
// order must match that enumeration and UserMatrix must come after the types listed.
void ModelImpl::assignMaterials(ZEK::matrix_3d<Element> & elementMatrix) const {
	const char * const FUNC_ID = "[ModelImpl::assignMaterials]";
	// material direction (0 U, 1 V, 2 W) along x, y and z of the direction keywords
	static const int DIRECTIONS[KORVINA::Assignment::UserMatrix][3] = {
		{ 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 0, 1, 1 }, { 0, 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { 1, 0, 1 },
		{ 1, 1, 0 }, { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 }
	};

	ZEK::postMessage("Assigning materials\n", ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	std::map<std::string, std::vector<std::string> > summary;
	const std::vector<KORVINA::MaterialReference> & refs = m_project.m_materials.m_materials;
	for (const KORVINA::Assignment & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Material)
			continue;
		const PORA::Material * material = nullptr;
		if (a.m_reference != "VOID") {
			// Entry i of the references and entry i of the loaded materials belong together, hence
			// the double bound. Without a match the pointer stays null and the cells are treated
			// as for "VOID".
			for (std::size_t i = 0; i < refs.size() && i < m_materials.size(); ++i) {
				if (refs[i].m_displayName == a.m_reference) {
					material = &m_materials[i];
					break;
				}
			}
		}
		const std::string label = material == nullptr ? std::string("VOID") :
				ZEK::MessageFormatter("'%1' [%2]").arg(material->m_identification.m_name.string("en", true))
				.arg(material->m_filename.isValid() ? material->m_filename.filename().str() : std::string()).str();
		summary[label].push_back(a.m_range.formattedString());

		// user matrices are read with the project but nothing applies them to the grid: refuse them
		// rather than computing with an all-zero direction matrix
		if (a.m_anisotropyInitType == KORVINA::Assignment::UserMatrix) {
			if (a.m_rotationMatrices.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("No user matrices specified for assignment %1 in Range %2 "
														   "but type 'UserMatrix' was set in project file!. ")
									 .arg(a.m_reference).arg(a.m_range.toString()), FUNC_ID);
			throw ZEK::Exception(ZEK::MessageFormatter("Anisotropy type 'UserMatrix' of assignment %1 in Range %2 is "
													   "not supported: user matrices are not applied to the grid. Use "
													   "one of the direction types such as 'UVW' instead.")
								 .arg(a.m_reference).arg(a.m_range.toString()), FUNC_ID);
		}
		const int type = static_cast<int>(a.m_anisotropyInitType);
		// Guards the index into the direction table, whose valid rows are 0 to UserMatrix - 1.
		if (type < 0 || type >= KORVINA::Assignment::UserMatrix)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid anisotropy type %1 in assignment %2.")
								 .arg(type).arg(a.m_reference), FUNC_ID);

		const KORVINA::Range & r = a.m_range;
		for (unsigned int k = r.m_back; k <= r.m_front; ++k)
			for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
				for (unsigned int i = r.m_left; i <= r.m_right; ++i) {
					// The material is replaced together with the directions, so a later "VOID"
					// range cuts cells out of an earlier one.
					Element & e = elementMatrix.at(i, j, k);
					e.m_material = material;
					// each assignment replaces the cell's directions; the last one wins
					for (double & v : e.m_orientation)
						v = 0;
					// Fills a 3 x 3 matrix stored by rows, with the material direction as row and
					// the grid axis g as column. The row { 1, 0, 0 } sets the entries 3, 1 and 2,
					// and { 0, 1, 2 } sets 0, 4 and 8, the unit matrix. Each column gets a single
					// 1.
					for (int g = 0; g < 3; ++g)
						e.m_orientation[3*DIRECTIONS[type][g] + g] = 1;
				}
	}

	// The map sorts by label; the ranges under a label keep the assignment order.
	for (const auto & entry : summary) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("%1\n").arg(entry.first), ZEK::MessageType::Progress, FUNC_ID, 1);
		for (const std::string & range : entry.second)
			ZEK::postFormattedMessage(ZEK::MessageFormatter("  %1\n").arg(range), ZEK::MessageType::Progress, FUNC_ID, 2);
	}
}

} // namespace KORVINA_MODEL
