/*
 * Writes the matrix values, pivots and counters of a dense or band direct solver into a flat byte
 * block and restores them from it. All three public functions first look up the live objects
 * through the CVODE user data, and they share one field order, so a change to the layout must be
 * made in the size, write and read functions together. Reading checks the block against the live
 * solver before it changes anything, so a rejected block leaves both the solver and dataPtr as
 * they were.
 */
#include "ODEKIT/CVDlsMemorySerialization.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <cvode/cvode.h>
#include <cvode/cvode_ls.h>
#include <sunlinsol/sunlinsol_band.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_band.h>
#include <sunmatrix/sunmatrix_dense.h>

#include "ODEKIT/CVodeDataBlock.h"
#include "ODEKIT/LESInterfaceDirect.h"
#include "ODEKIT/TimedLinearSolver.h"

namespace ODEKIT {

namespace {

/*! The attached dense or band matrix and solver of a CVODE memory. */
struct DirectSolver {
	// The pointers refer to the live objects and are not owned, so writing through values or
	// pivots changes the solver itself.
	CVodeDataBlock *	data = nullptr;
	SUNMatrix			A = nullptr;
	bool				band = false;
	std::size_t			n = 0;
	// Number of doubles stored in A, for a band matrix including the extra rows kept for fill-in.
	std::size_t			ldata = 0;
	sunindextype *		pivots = nullptr;
	// Remain 0 for a dense matrix.
	std::int32_t		ml = 0, mu = 0, smu = 0;
	double *			values = nullptr;
};

bool directSolver(void * cvodeMem, DirectSolver & s) {
	void * userData = nullptr;
	if (cvodeMem == nullptr || CVodeGetUserData(cvodeMem, &userData) != CV_SUCCESS || userData == nullptr)
		return false;
	s.data = static_cast<CVodeDataBlock *>(userData);
	// The back pointer must name the same CVODE memory, otherwise the data block belongs to
	// another one.
	if (s.data->m_cvodeMem != cvodeMem || s.data->m_matrix == nullptr || s.data->m_linearSolver == nullptr)
		return false;
	s.A = s.data->m_matrix;
	// A timing wrapper has its own content, so the inner solver is needed for the type check and
	// the pivots; without one the attached solver is used directly.
	SUNLinearSolver LS = timedLinearSolverInner(s.data->m_linearSolver);
	if (LS == nullptr)
		LS = s.data->m_linearSolver;
	// Matrix and solver must be of the same kind, because the cast of the content below relies on
	// the solver's ID.
	if (SUNMatGetID(s.A) == SUNMATRIX_DENSE && SUNLinSolGetID(LS) == SUNLINEARSOLVER_DENSE) {
		s.n = static_cast<std::size_t>(SUNDenseMatrix_Columns(s.A));
		s.ldata = static_cast<std::size_t>(SUNDenseMatrix_LData(s.A));
		s.values = SUNDenseMatrix_Data(s.A);
		s.pivots = static_cast<SUNLinearSolverContent_Dense>(LS->content)->pivots;
		return true;
	}
	if (SUNMatGetID(s.A) == SUNMATRIX_BAND && SUNLinSolGetID(LS) == SUNLINEARSOLVER_BAND) {
		s.band = true;
		s.n = static_cast<std::size_t>(SUNBandMatrix_Columns(s.A));
		s.ldata = s.n*static_cast<std::size_t>(SUNBandMatrix_LDim(s.A));
		s.values = SUNBandMatrix_Data(s.A);
		s.ml = static_cast<std::int32_t>(SUNBandMatrix_LowerBandwidth(s.A));
		s.mu = static_cast<std::int32_t>(SUNBandMatrix_UpperBandwidth(s.A));
		s.smu = static_cast<std::int32_t>(SUNBandMatrix_StoredUpperBandwidth(s.A));
		s.pivots = static_cast<SUNLinearSolverContent_Band>(LS->content)->pivots;
		return true;
	}
	return false;
}

// These helpers move p past the value. They copy bytes because fields need not be aligned: in the
// band layout the first 64 bit count starts at byte 20.
void putI32(char *& p, std::int32_t v) { std::memcpy(p, &v, 4); p += 4; }
void putI64(char *& p, std::int64_t v) { std::memcpy(p, &v, 8); p += 8; }
std::int32_t getI32(const char *& p) { std::int32_t v; std::memcpy(&v, p, 4); p += 4; return v; }
std::int64_t getI64(const char *& p) { std::int64_t v; std::memcpy(&v, p, 8); p += 8; return v; }

} // namespace


std::size_t CVDlsSerializationSize(void * cvodeMem) {
	DirectSolver s;
	if (!directSolver(cvodeMem, s))
		return 0;
	// Header (4 integers more than n for band, 1 more for dense), two arrays each with its count,
	// pivots, and four closing integers. Dense with n = 3 has ldata = 9 and takes 8 + 2*(8 + 72) +
	// 12 + 16 = 196 bytes.
	return (s.band ? 20 : 8) + 2*(8 + 8*s.ldata) + 4*s.n + 16;
}


void CVDlsSerialize(void * cvodeMem, void *& dataPtr) {
	DirectSolver s;
	if (!directSolver(cvodeMem, s))
		return;
	char * p = static_cast<char*>(dataPtr);
	putI32(p, static_cast<std::int32_t>(s.n));
	if (s.band) {
		putI32(p, s.ml);
		putI32(p, s.mu);
		putI32(p, s.smu);
	}
	putI32(p, 1);	// CVODE's own difference quotients
	// before the first factorisation since CVODE's last (re-)initialisation matrix and pivots
	// hold nothing yet: neutral factors (the unit matrix without row exchanges) are stored
	long int setups = 0;
	CVodeGetNumLinSolvSetups(cvodeMem, &setups);
	const bool factored = setups > 0;
	putI64(p, static_cast<std::int64_t>(s.ldata));
	if (factored) {
		std::memcpy(p, s.values, 8*s.ldata);
	}
	else {
		std::vector<double> unit(s.ldata, 0.0);
		// A band column holds its diagonal at row smu, a dense column j at row j. Dense with n = 3
		// sets entries 0, 4 and 8; band with 4 values per column and smu = 2 sets 2, 6 and 10.
		const std::size_t columnLength = s.ldata/s.n;
		const std::size_t diagonalOffset = s.band ? static_cast<std::size_t>(s.smu) : 0;
		for (std::size_t j = 0; j < s.n; ++j)
			unit[j*columnLength + diagonalOffset + (s.band ? 0 : j)] = 1;
		std::memcpy(p, unit.data(), 8*s.ldata);
	}
	p += 8*s.ldata;
	putI64(p, static_cast<std::int64_t>(s.ldata));
	// The zeros keep the place of the second array, which reading skips after checking its count.
	std::memset(p, 0, 8*s.ldata);	// the saved Jacobian is not public
	p += 8*s.ldata;
	for (std::size_t i = 0; i < s.n; ++i)
		putI32(p, static_cast<std::int32_t>(factored ? s.pivots[i] : static_cast<sunindextype>(i)));
	long int nje = 0, nfeDQ = 0, lastFlag = 0;
	CVodeGetNumJacEvals(cvodeMem, &nje);
	CVodeGetNumLinRhsEvals(cvodeMem, &nfeDQ);
	CVodeGetLastLinFlag(cvodeMem, &lastFlag);
	// counters as totals over re-initialisations, as the solver object counts them
	LESInterfaceDirect * les = dynamic_cast<LESInterfaceDirect *>(s.data->m_les);
	if (les != nullptr) {
		// Must come before the two totals are read.
		les->updateCounters();
		nje = les->numJacEvals();
		nfeDQ = les->numRHSEvals();
	}
	putI32(p, 0);
	putI32(p, static_cast<std::int32_t>(nje));
	putI32(p, static_cast<std::int32_t>(nfeDQ));
	putI32(p, static_cast<std::int32_t>(lastFlag));
	dataPtr = p;
}


int CVDlsDeserialize(void * cvodeMem, void *& dataPtr) {
	DirectSolver s;
	if (!directSolver(cvodeMem, s))
		return -4;
	// check everything first
	const char * p = static_cast<const char*>(dataPtr);
	if (getI32(p) != static_cast<std::int32_t>(s.n))
		return -3;
	// The operands are evaluated from left to right, so the three reads follow the written order;
	// for a dense matrix none of them takes place.
	if (s.band && (getI32(p) != s.ml || getI32(p) != s.mu || getI32(p) != s.smu))
		return -3;
	getI32(p);
	if (getI64(p) != static_cast<std::int64_t>(s.ldata))
		return -3;
	const char * matrix = p;
	p += 8*s.ldata;
	if (getI64(p) != static_cast<std::int64_t>(s.ldata))
		return -3;
	p += 8*s.ldata;
	const char * pivots = p;
	// A pivot is a row index used for exchanges when solving, so one outside 0 ... n-1 would reach
	// beyond the vector.
	for (std::size_t i = 0; i < s.n; ++i) {
		const std::int32_t piv = getI32(p);
		if (piv < 0 || static_cast<std::size_t>(piv) >= s.n)
			return -3;
	}
	getI32(p);
	const std::int32_t nje = getI32(p);
	const std::int32_t nfeDQ = getI32(p);
	getI32(p);
	if (nje < 0 || nfeDQ < 0)
		return -3;
	// then restore
	std::memcpy(s.values, matrix, 8*s.ldata);
	// Second pass over the pivots, from the position remembered before the check.
	for (std::size_t i = 0; i < s.n; ++i)
		s.pivots[i] = getI32(pivots);
	// The stored counts are totals, so they become offsets for the solver object's own counting.
	if (LESInterfaceDirect * les = dynamic_cast<LESInterfaceDirect *>(s.data->m_les))
		les->setCounterOffsets(nje, nfeDQ);
	dataPtr = const_cast<char*>(p);
	return 0;
}

} // namespace ODEKIT
