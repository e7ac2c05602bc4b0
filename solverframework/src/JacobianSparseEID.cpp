/*
 * Fills a Jacobian with a fixed number of index entries per row from difference quotients of the
 * model. Construction turns the index table into compressed rows for the column groups, and a
 * separate call chooses how columns are grouped. Initialisation only binds the model, so the
 * grouping has to be chosen separately before values are generated. Recreating from a data block
 * rebuilds the column lists and repeats the grouping last chosen.
 */
#include "ODEKIT/JacobianSparseEID.h"

#include <algorithm>
#include <cstddef>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

JacobianSparseEID::JacobianSparseEID(unsigned int n, unsigned int elementsPerRow, const unsigned int * indices,
									 bool symmetric) :
	ZEKMK::SparseMatrixEID(n, elementsPerRow, indices),
	m_symmetric(symmetric)
{
	buildColumns();
}


// Short rows are padded by repeating their last index, so the first repeat ends the row. With four
// entries per row, 3 5 5 5 yields the columns 3 and 5.
void JacobianSparseEID::buildColumns() {
	// compressed rows of the index table without the repeats that pad short rows
	std::vector<unsigned int> rowStart(m_n + 1, 0);
	std::vector<unsigned int> columns;
	columns.reserve(m_index.size());
	for (unsigned int i = 0; i < m_n; ++i) {
		const unsigned int * row = m_index.data() + static_cast<std::size_t>(i)*m_elementsPerRow;
		for (unsigned int k = 0; k < m_elementsPerRow; ++k) {
			if (k > 0 && row[k] == row[k-1])
				break;
			columns.push_back(row[k]);
		}
		rowStart[i+1] = static_cast<unsigned int>(columns.size());
	}
	m_columns.setPattern(m_n, rowStart.data(), columns.data(), *this);
}


// Type 2 colours the columns, type 1 groups them by bandwidth and type 0 perturbs each one alone.
// Earlier groups are dropped first, so any other value leaves none.
void JacobianSparseEID::setColoringType(int coloringType) {
	const char * const FUNC_ID = "[JacobianSparseEID::setColoringType]";
	m_bandwidth = 0;
	m_columns.clearGroups();
	if (coloringType == 2) {
		ZEK::postMessage("SparseMatrix: generating color arrays\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		colorColumns();
		ZEK::postFormattedMessage(ZEK::MessageFormatter("  %1 colors\n")
								  .arg(static_cast<unsigned int>(m_columns.m_groups.size())),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
	}
	else if (coloringType == 1) {
		unsigned int lower = 0, upper = 0;
		for (unsigned int i = 0; i < m_n; ++i) {
			const unsigned int * row = m_index.data() + static_cast<std::size_t>(i)*m_elementsPerRow;
			// Only the first entry is examined for the lower side, which relies on it being the
			// smallest index of the row.
			if (row[0] <= i)
				lower = std::max(lower, i - row[0]);
			for (unsigned int k = 1; k < m_elementsPerRow; ++k) {
				if (row[k] == row[k-1])
					break;
				if (row[k] < i)
					continue;
				upper = std::max(upper, row[k] - i);
			}
		}
		// Columns this far apart share no row. If row 5 reaches from column 3 to column 8, lower
		// is 2, upper is 3 and the bandwidth 6, so columns 3 and 9 can be perturbed together.
		m_bandwidth = upper + lower + 1;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("SparseMatrix: %1 bandwidth\n").arg(m_bandwidth),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
		m_columns.bandGroups(m_bandwidth);
	}
	else if (coloringType == 0) {
		m_columns.singleColumns();
	}
	// Kept so that recreate() can apply the same grouping to a new pattern.
	m_coloringType = coloringType;
}


void JacobianSparseEID::init(ModelInterface * model) {
	bindModel(model, m_n, "JacobianSparseEID", "[JacobianSparseEID::init]");
}


int JacobianSparseEID::setup(double /*t*/, const double * y, const double * ydot, double /*gamma*/) {
	return generate(y, ydot, m_data.data(), false);
}


std::unique_ptr<ZEKMK::SparseMatrix> JacobianSparseEID::createSparseMatrix() const {
	return std::unique_ptr<ZEKMK::SparseMatrix>(new ZEKMK::SparseMatrixEID(m_n, m_elementsPerRow, m_index.data()));
}


std::size_t JacobianSparseEID::serializationSize() const {
	return ZEKMK::SparseMatrixEID::serializationSize() + 4;
}


void JacobianSparseEID::serialize(void *& dataPtr) const {
	ZEKMK::SparseMatrixEID::serialize(dataPtr);
	serializeCounter(dataPtr);
}


// Takes the block to be as long as this matrix needs; the caller must guarantee that.
void JacobianSparseEID::deserialize(void *& dataPtr) {
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}


void JacobianSparseEID::deserialize(void *& dataPtr, const void * dataEnd) {
	// the whole block must be there before anything is changed
	readBlock(dataPtr, dataEnd, serializationSize(), "Error in Sparse Jacobian EID deserialization.",
			  "[JacobianSparseEID::deserialize]",
			  [this](void *& p, const void * end) { ZEKMK::SparseMatrixEID::deserialize(p, end); });
}


void JacobianSparseEID::recreate(void *& dataPtr, const void * dataEnd) {
	readBlock(dataPtr, dataEnd, 0, "Error in Sparse Jacobian EID recreation.", "[JacobianSparseEID::recreate]",
			  [this](void *& p, const void * end) { ZEKMK::SparseMatrixEID::recreate(p, end); });
	// a new pattern needs new column lists and a new grouping
	buildColumns();
	// Must follow buildColumns(), since the grouping works on the new column lists.
	setColoringType(m_coloringType);
	// A model of matching size stays bound and only the work vectors are renewed. Otherwise it is
	// unbound, and setup fails until init() is called.
	if (m_model != nullptr && m_model->n() == m_n) {
		sizeWorkVectors(m_n);
	}
	else {
		m_model = nullptr;
	}
}

} // namespace ODEKIT
