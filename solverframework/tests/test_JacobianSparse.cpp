/*
 * Checks two sparse Jacobians, in EID and CSR layout, that are filled by difference quotients.
 * Columns that share no row can form a group and be perturbed together, so one model evaluation
 * serves the whole group. The tests look at the groups first, then compare the filled matrices
 * with a dense one built column by column, and finally cover the size check in init and the
 * serialisation. A grouping type is set before init, and init comes before setup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <ZEK/Exception.h>

#include <ODEKIT/JacobianSparseCSR.h>
#include <ODEKIT/JacobianSparseEID.h>

#include <KorvinaTest/ExceptionText.h>
#include <KorvinaTest/MessageRecorder.h>

#include "GridTestModel.h"
#include "TestModels.h"

using ODEKIT_Test::GridTestModel;

namespace {

/*! Three-point pattern of a line of n unknowns (EID layout, 3 entries per row). */
std::vector<unsigned int> linePattern(unsigned int n) {
	// Rows at the ends have one neighbour less and are padded by repeating their last column: n =
	// 4 gives 0 1 1, 0 1 2, 1 2 3, 2 3 3. Each row thus keeps exactly three entries.
	std::vector<unsigned int> index;
	for (unsigned int i = 0; i < n; ++i) {
		std::vector<unsigned int> row;
		if (i > 0) row.push_back(i - 1);
		row.push_back(i);
		if (i + 1 < n) row.push_back(i + 1);
		while (row.size() < 3) row.push_back(row.back());
		index.insert(index.end(), row.begin(), row.end());
	}
	return index;
}

/*! Dense reference Jacobian by one difference quotient per column (same increments). */
std::vector<double> denseJacobian(GridTestModel & model, const std::vector<double> & y) {
	const unsigned int n = model.n();
	std::vector<double> f0(n), f1(n), J(n*n), yp(y);
	model.setY(y.data());
	model.ydot(f0.data());
	for (unsigned int c = 0; c < n; ++c) {
		// The absolute part keeps the divisor above zero for y = 0; y = 1 gives 1.1e-7.
		const double d = std::fabs(y[c])*1e-7 + 1e-8;
		yp[c] += d;
		model.setY(yp.data());
		model.ydot(f1.data());
		// Restoring the entry keeps just one column perturbed at a time. The model itself stays at
		// the last perturbed state when the function returns.
		yp[c] = y[c];
		for (unsigned int r = 0; r < n; ++r)
			J[r*n + c] = (f1[r] - f0[r])/d;
	}
	return J;
}

} // namespace


TEST(JacobianSparse, LinePatternGetsThreeColors) {
	KorvinaTest::MessageRecorder recorder;
	const std::vector<unsigned int> index = linePattern(10);
	ODEKIT::JacobianSparseEID jac(10, 3, index.data(), true);
	jac.setColoringType(2);
	ASSERT_EQ(jac.m_columns.m_groups.size(), 3u);
	// Columns 0, 3, 6 and 9 touch no common row in a three-point pattern, so they may share group
	// 0; the other two groups follow with offsets 1 and 2.
	for (unsigned int k = 0; k < 3; ++k)
		for (unsigned int c : jac.m_columns.m_groups[k])
			EXPECT_EQ(c % 3, k);
	EXPECT_NE(recorder.find(ZEK::MessageType::Progress, "SparseMatrix: generating color arrays\n"), nullptr);
	const KorvinaTest::MessageRecorder::Entry * e = recorder.find(ZEK::MessageType::Progress, "colors");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->msg, "  3 colors\n");
	EXPECT_EQ(e->fid, "[JacobianSparseEID::setColoringType]");

	// a diagonal pattern: one colour; band grouping of the line pattern: bandwidth 3
	std::vector<unsigned int> diag = {0, 1, 2, 3};
	ODEKIT::JacobianSparseEID diagonal(4, 1, diag.data(), true);
	diagonal.setColoringType(2);
	EXPECT_EQ(diagonal.m_columns.m_groups.size(), 1u);
	jac.setColoringType(1);
	EXPECT_EQ(jac.m_bandwidth, 3u);
	EXPECT_EQ(jac.m_columns.m_groups.size(), 3u);
}


TEST(JacobianSparse, SetupGivesTheColumnwiseJacobian) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(5, 4, 1);
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	const unsigned int n = model.n();
	std::vector<double> y(model.m_y0), f(n);
	model.setY(y.data());
	model.ydot(f.data());
	const std::vector<double> J = denseJacobian(model, y);

	ODEKIT::JacobianSparseEID eid(n, perRow, index.data(), true);
	ZEKMK::SparseMatrixCSR pattern;
	pattern.resizeFromEID(n, perRow, index.data());
	ODEKIT::JacobianSparseCSR csr(n, pattern.m_nnz, pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr);
	for (int type : {0, 1, 2}) {
		SCOPED_TRACE(type);
		eid.setColoringType(type);
		eid.init(&model);
		// The counter keeps running over the three grouping types, so only its difference belongs
		// to this setup.
		const unsigned int before = eid.nRHSEvals();
		ASSERT_EQ(eid.setup(0, y.data(), f.data(), 0), 0);
		const unsigned int evals = eid.nRHSEvals() - before;
		EXPECT_EQ(evals, eid.m_columns.m_groups.size());
		if (type == 0) {
			EXPECT_EQ(evals, n);
		}
		// All n*n entries are compared, so entries outside the pattern have to read as zero, and
		// two conflicting columns in one group would show up as a wrong sum.
		for (unsigned int r = 0; r < n; ++r)
			for (unsigned int c = 0; c < n; ++c)
				EXPECT_NEAR(eid.value(r, c), J[r*n + c], 1e-9) << r << "," << c;
	}
	csr.init(&model);
	// No grouping type is set on this object, yet init has to find a grouping by itself that needs
	// fewer than half as many evaluations as there are columns.
	EXPECT_LT(csr.m_columns.m_groups.size(), n/2);
	csr.setup(0, y.data(), f.data(), 0);
	for (unsigned int r = 0; r < n; ++r)
		for (unsigned int c = 0; c < n; ++c)
			EXPECT_NEAR(csr.value(r, c), J[r*n + c], 1e-9);
	// J*v
	std::vector<double> v(n), Jv(n);
	for (unsigned int i = 0; i < n; ++i)
		v[i] = std::sin(1.0 + i);
	ASSERT_EQ(csr.jacTimesVec(v.data(), Jv.data()), 0);
	for (unsigned int r = 0; r < n; ++r) {
		double s = 0;
		for (unsigned int c = 0; c < n; ++c)
			s += J[r*n + c]*v[c];
		EXPECT_NEAR(Jv[r], s, 1e-8);
	}
}


TEST(JacobianSparse, InitChecksTheModelSize) {
	KorvinaTest::MessageRecorder recorder;
	const std::vector<unsigned int> index = linePattern(6);
	ODEKIT::JacobianSparseEID eid(6, 3, index.data(), true);
	ODEKIT_Test::DecayModel model(5, 1.0);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { eid.init(&model); }),
			  "Mismatching dimensions in JacobianSparseEID and model.|[JacobianSparseEID::init]");
	// The size check must come before init allocates this work vector, so a refused model leaves
	// it empty.
	EXPECT_TRUE(eid.m_yMod.empty());
	ZEKMK::SparseMatrixCSR pattern;
	pattern.resizeFromEID(6, 3, index.data());
	ODEKIT::JacobianSparseCSR csr(6, pattern.m_nnz, pattern.m_ia.data(), pattern.m_ja.data(), nullptr, nullptr);
	EXPECT_EQ(KorvinaTest::thrownMessage([&] { csr.init(&model); }),
			  "Mismatching dimensions in JacobianSparseCSR and model.|[JacobianSparseCSR::init]");
}


TEST(JacobianSparse, SerialisationRestoresValuesAndCounter) {
	KorvinaTest::MessageRecorder recorder;
	GridTestModel model(4, 3, 1);
	std::vector<unsigned int> index;
	unsigned int perRow = 0;
	model.sparsityPattern(index, perRow);
	const unsigned int n = model.n();
	std::vector<double> y(model.m_y0), f(n);
	model.setY(y.data());
	model.ydot(f.data());
	ODEKIT::JacobianSparseEID a(n, perRow, index.data(), true), b(n, perRow, index.data(), true);
	a.setColoringType(2);
	a.init(&model);
	a.setup(0, y.data(), f.data(), 0);
	ODEKIT::JacobianInterface & ja = a;
	std::vector<char> buffer(ja.serializationSize());
	// Four bytes for the evaluation counter are added to the matrix block.
	EXPECT_EQ(buffer.size(), a.ZEKMK::SparseMatrixEID::serializationSize() + 4);
	// serialize and deserialize advance the pointer they are given, so it is set back to the start
	// of the buffer before each use. Its distance from the start then tells the number of bytes
	// handled.
	void * p = buffer.data();
	ja.serialize(p);
	EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
	p = buffer.data();
	static_cast<ODEKIT::JacobianInterface &>(b).deserialize(p);
	EXPECT_EQ(static_cast<char*>(p) - buffer.data(), static_cast<long>(buffer.size()));
	EXPECT_EQ(b.nRHSEvals(), a.nRHSEvals());
	EXPECT_EQ(b.m_data, a.m_data);

	// a corrupted type byte is refused with the Jacobian's own message on top
	buffer[0] = 7;
	p = buffer.data();
	try {
		static_cast<ODEKIT::JacobianInterface &>(b).deserialize(p);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error in Sparse Jacobian EID deserialization.");
	}
	EXPECT_EQ(p, static_cast<void*>(buffer.data()));
	// a block that ends before the counter changes nothing
	buffer[0] = 4;
	b.m_data.assign(b.m_data.size(), 0.0);
	p = buffer.data();
	// The end lies two bytes early, inside the four-byte counter, while the matrix values are
	// complete. The length has to be checked before anything is stored, or the zeros set above
	// would be overwritten.
	EXPECT_THROW(b.deserialize(p, buffer.data() + buffer.size() - 2), ZEK::Exception);
	EXPECT_EQ(b.m_data, std::vector<double>(b.m_data.size(), 0.0));
}
