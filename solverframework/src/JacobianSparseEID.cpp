#include "ODEKIT/JacobianSparseEID.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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


void JacobianSparseEID::setColoringType(int coloringType) {
	const char * const FUNC_ID = "[JacobianSparseEID::setColoringType]";
	m_bandwidth = 0;
	m_columns.clearGroups();
	if (coloringType == 2) {
		ZEK::postMessage("SparseMatrix: generating color arrays\n", ZEK::MessageType::Progress, FUNC_ID, 1);
		m_columns.colorColumns();
		ZEK::postFormattedMessage(ZEK::MessageFormatter("  %1 colors\n")
								  .arg(static_cast<unsigned int>(m_columns.m_groups.size())),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
	}
	else if (coloringType == 1) {
		unsigned int lower = 0, upper = 0;
		for (unsigned int i = 0; i < m_n; ++i) {
			const unsigned int * row = m_index.data() + static_cast<std::size_t>(i)*m_elementsPerRow;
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
		m_bandwidth = upper + lower + 1;
		ZEK::postFormattedMessage(ZEK::MessageFormatter("SparseMatrix: %1 bandwidth\n").arg(m_bandwidth),
								  ZEK::MessageType::Progress, FUNC_ID, 1);
		m_columns.bandGroups(m_bandwidth);
	}
	else if (coloringType == 0) {
		m_columns.singleColumns();
	}
	m_coloringType = coloringType;
}


void JacobianSparseEID::init(ModelInterface * model) {
	if (model == nullptr || model->n() != m_n)
		throw ZEK::Exception("Mismatching dimensions in JacobianSparseEID and model.", "[JacobianSparseEID::init]");
	m_model = model;
	m_yMod.assign(m_n, 0.0);
	m_ydotMod.assign(m_n, 0.0);
	m_dy.assign(m_n, 0.0);
}


int JacobianSparseEID::setup(double /*t*/, const double * y, const double * ydot, double /*gamma*/) {
	if (m_model == nullptr)
		return -1;
	m_nRHSEvals += m_columns.generate(*m_model, y, ydot, m_relTol, m_absTol, m_yMod.data(), m_ydotMod.data(),
									  m_dy.data(), m_data.data(), false);
	return 0;
}


int JacobianSparseEID::jacTimesVec(const double * v, double * Jv) const {
	multiply(v, Jv);
	return 0;
}


std::unique_ptr<ZEKMK::SparseMatrix> JacobianSparseEID::createSparseMatrix() const {
	return std::unique_ptr<ZEKMK::SparseMatrix>(new ZEKMK::SparseMatrixEID(m_n, m_elementsPerRow, m_index.data()));
}


std::size_t JacobianSparseEID::serializationSize() const {
	return ZEKMK::SparseMatrixEID::serializationSize() + 4;
}


void JacobianSparseEID::serialize(void *& dataPtr) const {
	ZEKMK::SparseMatrixEID::serialize(dataPtr);
	const std::uint32_t count = m_nRHSEvals;
	std::memcpy(dataPtr, &count, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
}


void JacobianSparseEID::deserialize(void *& dataPtr) {
	deserialize(dataPtr, static_cast<const char*>(dataPtr) + serializationSize());
}


namespace {

/*! Reads the 4-byte evaluation counter behind the matrix part; throws when the block ends before it. */
unsigned int readCounter(void *& dataPtr, const void * dataEnd, const char * what, const char * funcId) {
	if (static_cast<const char*>(dataEnd) - static_cast<const char*>(dataPtr) < 4)
		throw ZEK::Exception(ZEK::Exception("Data block too short.", funcId), what, funcId);
	std::uint32_t count = 0;
	std::memcpy(&count, dataPtr, 4);
	dataPtr = static_cast<char*>(dataPtr) + 4;
	return count;
}

} // namespace


void JacobianSparseEID::deserialize(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[JacobianSparseEID::deserialize]";
	const char * const WHAT = "Error in Sparse Jacobian EID deserialization.";
	// the whole block must be there before anything is changed
	if (static_cast<const char*>(dataEnd) - static_cast<const char*>(dataPtr) <
		static_cast<std::ptrdiff_t>(serializationSize()))
	{
		throw ZEK::Exception(ZEK::Exception("Data block too short.", FUNC_ID), WHAT, FUNC_ID);
	}
	void * p = dataPtr;
	try {
		ZEKMK::SparseMatrixEID::deserialize(p, dataEnd);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, WHAT, FUNC_ID);
	}
	m_nRHSEvals = readCounter(p, dataEnd, WHAT, FUNC_ID);
	dataPtr = p;
}


void JacobianSparseEID::recreate(void *& dataPtr, const void * dataEnd) {
	const char * const FUNC_ID = "[JacobianSparseEID::recreate]";
	const char * const WHAT = "Error in Sparse Jacobian EID recreation.";
	void * p = dataPtr;
	try {
		ZEKMK::SparseMatrixEID::recreate(p, dataEnd);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, WHAT, FUNC_ID);
	}
	m_nRHSEvals = readCounter(p, dataEnd, WHAT, FUNC_ID);
	dataPtr = p;
	// a new pattern needs new column lists and a new grouping
	buildColumns();
	setColoringType(m_coloringType);
	if (m_model != nullptr && m_model->n() == m_n) {
		m_yMod.assign(m_n, 0.0);
		m_ydotMod.assign(m_n, 0.0);
		m_dy.assign(m_n, 0.0);
	}
	else {
		m_model = nullptr;
	}
}

} // namespace ODEKIT
