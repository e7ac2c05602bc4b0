/*
 * Works out which cell and side numbers each output file has to record. For every output
 * assignment the method finds the file and the kind of its quantity, checks that kind against the
 * location and inserts the numbers found in the grid matrices into the index container of the
 * file. It is meant to run once per direction, because a call sees the sides of one direction
 * only, and the indices add up over the calls. The cells and sides must be numbered before.
 */
#include <KORVINA_MODEL/ModelImpl.h>

#include <set>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA_MODEL {

namespace {

const char * const FUNC_ID = "[ModelImpl::assignOutputFiles]";

/*! Index of the cell that holds the coordinate: the first n with w0 + ... + wn + 1e-12 >= c;
	-1 when the coordinate lies beyond all cells. */
int cellIndexOf(const std::vector<double> & widths, double c) {
	// A coordinate on a cell boundary belongs to the lower cell. With widths 0.1 and 0.2, c = 0.1
	// gives 0, c = 0.15 gives 1 and c = 0.5 gives -1. A negative coordinate ends up in cell 0, and
	// an empty list gives -1.
	double sum = 0;
	for (std::size_t n = 0; n < widths.size(); ++n) {
		sum += widths[n];
		if (!(sum + 1e-12 < c))
			return static_cast<int>(n);
	}
	return -1;
}

} // namespace


void ModelImpl::assignOutputFilesToSides(const ZEK::matrix_3d<Element> & elementMatrix, int direction,
										 ZEK::matrix_3d<Side> & sideMatrix)
{
	typedef KORVINA::Assignment A;
	static const char * const HEADINGS[] = {
		"Assigning output file definitions for vertical sides.\n",
		"Assigning output file definitions for horizontal sides.\n",
		"Assigning output file definitions for frontal sides.\n"
	};
	// The direction indexes the headings and must be 0, 1 or 2.
	ZEK::postMessage(HEADINGS[direction], ZEK::MessageType::Progress, FUNC_ID, 1);
	ZEK::MessageIndentor indent;

	const KORVINA::Disc & disc = m_project.m_disc;
	for (A & a : m_project.m_assignments.m_assignments) {
		if (a.m_type != A::AT_Output)
			continue;
		if (a.m_location == A::AL_Coordinate) {
			const int i = cellIndexOf(disc.XSteps.m_data, a.m_x);
			const int j = cellIndexOf(disc.YSteps.m_data, a.m_y);
			const int k = cellIndexOf(disc.ZSteps.m_data, a.m_z);
			if (i < 0 || j < 0 || k < 0)
				throw ZEK::Exception(ZEK::MessageFormatter("Output file assignment '%1' to coordinate [%2,%3,%4] is "
														   "outside of the defined geometry.")
									 .arg(a.m_reference).arg(a.m_x).arg(a.m_y).arg(a.m_z), FUNC_ID);
			// The one-cell range is written back to the project, so the loops below treat a
			// coordinate like any other range. Later calls compute it again.
			a.m_range.m_left = a.m_range.m_right = static_cast<unsigned int>(i);
			a.m_range.m_bottom = a.m_range.m_top = static_cast<unsigned int>(j);
			a.m_range.m_back = a.m_range.m_front = static_cast<unsigned int>(k);
		}

		KORVINA::OutputFile * output = nullptr;
		for (KORVINA::OutputFile & of : m_project.m_outputs.m_outputFiles)
			if (of.m_name == a.m_reference) {
				output = &of;
				break;
			}
		if (output == nullptr)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid reference '%1' in assignment.").arg(a.m_reference),
								 FUNC_ID);
		ZEK::Quantity::type_t kind;
		// The lookup throws on an unknown name; it is caught to replace the error with one that
		// lists the names allowed.
		try {
			kind = m_quantityManager.firstQuantityWithName(output->m_quantity).m_type;
		}
		catch (ZEK::Exception &) {
			// the names of this model's quantities, each once, in the order of the list
			std::set<std::string> listed;
			std::string allowed;
			for (const ZEK::Quantity & q : m_quantityManager.quantities()) {
				// The second member is false when the name is already in the set.
				if (!listed.insert(q.m_name).second)
					continue;
				allowed += std::string(allowed.empty() ? "'" : ", '") + q.m_name + "'";
			}
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid quantity '%1' of output file '%2': allowed are %3.")
								 .arg(output->m_quantity).arg(output->m_name).arg(allowed), FUNC_ID);
		}

		const int loc = static_cast<int>(a.m_location);
		bool allowed = false;
		// Cells take states, fluxes and sources, a coordinate takes no fluxes, and the faces take
		// just fluxes and boundary fluxes. The last test relies on the six face locations being
		// consecutive in the enumeration.
		if (loc == A::AL_Element)
			allowed = kind == ZEK::Quantity::STATE || kind == ZEK::Quantity::FLUX || kind == ZEK::Quantity::SOURCE;
		else if (loc == A::AL_Coordinate)
			allowed = kind == ZEK::Quantity::STATE || kind == ZEK::Quantity::SOURCE;
		else if (loc >= A::AL_Left && loc <= A::AL_Front)
			allowed = kind == ZEK::Quantity::FLUX || kind == ZEK::Quantity::BCFLUX;
		if (!allowed) {
			std::string keyword;
			// A location without a keyword must not hide the actual error, so its number is shown
			// instead.
			try {
				keyword = KORVINA::KeywordList::Keyword("Assignment::location_t", loc);
			}
			catch (ZEK::Exception &) {
				keyword = std::to_string(loc);
			}
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid assignment location '%1' for output of quantity '%2'.")
								 .arg(keyword).arg(output->m_quantity), FUNC_ID);
		}

		// After the check above an assignment fits one of three cases: values of cells, fluxes
		// through the sides of cells, or fluxes through one face of the range.
		const bool cellValues = (loc == A::AL_Element || loc == A::AL_Coordinate) && kind != ZEK::Quantity::FLUX;
		const bool cellSides = loc == A::AL_Element && kind == ZEK::Quantity::FLUX;
		const int sideDirection = loc == A::AL_Left || loc == A::AL_Right ? 0 :
								  (loc == A::AL_Bottom || loc == A::AL_Top ? 1 :
								  (loc == A::AL_Back || loc == A::AL_Front ? 2 : -1));
		const bool upperFace = loc == A::AL_Right || loc == A::AL_Top || loc == A::AL_Front;
		// The offset leads from the lower side of a cell to its upper one: in direction 1, cell
		// (2,3,0) lies between the sides (2,3,0) and (2,4,0).
		const unsigned int di = direction == 0 ? 1 : 0, dj = direction == 1 ? 1 : 0, dk = direction == 2 ? 1 : 0;
		const KORVINA::Range & r = a.m_range;
		for (unsigned int k = r.m_back; k <= r.m_front; ++k)
			for (unsigned int i = r.m_left; i <= r.m_right; ++i)
				for (unsigned int j = r.m_bottom; j <= r.m_top; ++j) {
					if (cellValues) {
						// Independent of the direction, so each call inserts the same numbers. The
						// cast turns 0xFFFFFFFF into -1, which is erased below.
						output->m_indices.insert(static_cast<int>(elementMatrix.at(i, j, k).m_number));
					}
					else if (cellSides) {
						// Both sides of the cell in this direction; calls for all three directions
						// yield its six sides.
						output->m_indices.insert(sideMatrix.at(i, j, k).m_number);
						output->m_indices.insert(sideMatrix.at(i + di, j + dj, k + dk).m_number);
					}
					else if (sideDirection == direction) {
						// Face locations apply to every cell of the range, not just to its outer
						// layer. They are skipped in calls for another direction.
						const Side & s = upperFace ? sideMatrix.at(i + di, j + dj, k + dk) : sideMatrix.at(i, j, k);
						output->m_indices.insert(s.m_number);
					}
				}
		// unused cells (0xFFFFFFFF) and removed sides (-1) never appear
		output->m_indices.erase(-1);
	}
}

} // namespace KORVINA_MODEL
