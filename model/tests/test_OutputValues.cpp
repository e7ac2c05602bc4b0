// Output values of a hand-made model: space reductions over elements and sides, the sign of
// boundary fluxes, and the condensing over time (Mean, Integral, Min, Max) between output rows.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/Interface.h>
#include <KORVINA/OutputFile.h>

#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/ModelImpl.h>

using namespace KORVINA_MODEL;
typedef KORVINA::OutputFile OF;

namespace {

/*! Elements with volumes, one state quantity (slot 0) and one output whose result file is only
	an object in memory. */
struct ValueModel {
	explicit ValueModel(const std::vector<double> & volumes) {
		model.m_nElements = static_cast<int>(volumes.size());
		model.m_elements.resize(volumes.size());
		for (std::size_t i = 0; i < volumes.size(); ++i) {
			model.m_elements[i].m_number = static_cast<unsigned int>(i);
			model.m_elements[i].m_volume = volumes[i];
		}
		model.m_elementStates.assign(volumes.size(), std::vector<double>(1, 0.0));
		model.m_outputValues.assign(volumes.size() + 4, 0.0);
	}

	/*! Adds an output over the elements; accumulators sized and filled as the set-up does. */
	unsigned int addOutput(OF::space_type_t space, OF::time_type_t time, const std::vector<std::uint32_t> & indices,
						   int kind = ZEK::Quantity::STATE)
	{
		OF of;
		of.m_name = "out" + std::to_string(model.m_outputFiles.size());
		of.m_spaceType = space;
		of.m_timeType = time;
		model.m_project.m_outputs.m_outputFiles.push_back(of);
		OutputFileState state;
		state.m_file.reset(new TABLO::Tablo);
		state.m_file->m_indices = indices;
		state.m_file->m_nValues = space == OF::OST_SINGLE ? static_cast<std::uint32_t>(indices.size()) : 1u;
		state.m_timeType = time;
		state.m_quantityType = kind;
		state.m_quantityIndex = 0;
		state.m_boundaryQuantityIndex = 0;
		const double initial = time == OF::OTT_MIN ? std::numeric_limits<double>::max()
							 : (time == OF::OTT_MAX ? -std::numeric_limits<double>::max() : 0.0);
		state.m_integrals.assign(state.m_file->m_nValues, initial);
		state.m_lastValues.assign(state.m_file->m_nValues, initial);
		state.m_integralsAtLastOutput.assign(state.m_file->m_nValues, 0);
		model.m_outputFiles.push_back(std::move(state));
		if (time != OF::OTT_NONE)
			model.m_haveTimeIntegratedOutputs = true;
		return static_cast<unsigned int>(model.m_outputFiles.size() - 1);
	}

	void setStates(const std::vector<double> & values) {
		for (std::size_t i = 0; i < values.size(); ++i)
			model.m_elementStates[i][0] = values[i];
	}

	/*! A completed step that ends at t with the given element values. */
	void step(double t, const std::vector<double> & values) {
		setStates(values);
		model.integrateOutputs(t);
		model.m_tLastCompletedStep = t;
	}

	/*! The committed (or peeked) row of output k at time t. */
	std::vector<double> row(unsigned int k, double t, bool commit = true) {
		model.m_t = t;
		OutputFileState & state = model.m_outputFiles[k];
		EXPECT_TRUE(model.updateOutputDataForWriting(*state.m_file, state, k, commit));
		return std::vector<double>(model.m_outputValues.begin(), model.m_outputValues.begin() + state.m_file->m_nValues);
	}

	/*! The start as the model's first setTime() leaves it. */
	void start(const std::vector<double> & values) {
		setStates(values);
		model.m_t = 0;
		model.m_tLastCompletedStep = 0;
		for (OutputFileState & s : model.m_outputFiles)
			s.m_lastOutputTime = 0;
	}

	ModelImpl model;
};

} // namespace


TEST(OutputValues, SpaceReductionsOverElements) {
	// volumes 1, 2, 1 and values -4, -1, -3: all negative, so that a maximum starting at 0 would be wrong
	struct Case { OF::space_type_t space; std::vector<std::uint32_t> indices; std::vector<double> expected; };
	const Case cases[] = {
		{ OF::OST_SINGLE,	{ 0, 2 },		{ -4, -3 } },
		{ OF::OST_MEAN,		{ 0, 1, 2 },	{ (-4 - 2 - 3) / 4.0 } },
		{ OF::OST_INTEGRAL,	{ 0, 1, 2 },	{ -4 - 2 - 3 } },
		{ OF::OST_MIN,		{ 1, 2 },		{ -3 } },
		{ OF::OST_MAX,		{ 0, 1, 2 },	{ -1 } },
		{ OF::OST_MAX,		{ 0 },			{ -4 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(static_cast<int>(c.space));
		ValueModel v({ 1, 2, 1 });
		const unsigned int k = v.addOutput(c.space, OF::OTT_NONE, c.indices);
		v.start({ -4, -1, -3 });
		EXPECT_EQ(v.row(k, 0), c.expected);
	}

	// sources are read from the source rows
	ValueModel v({ 1, 1 });
	v.model.m_elementSources.assign(2, std::vector<double>{ 0, 7 });
	const unsigned int k = v.addOutput(OF::OST_INTEGRAL, OF::OTT_NONE, { 0, 1 }, ZEK::Quantity::SOURCE);
	v.model.m_outputFiles[k].m_quantityIndex = 1;
	EXPECT_EQ(v.row(k, 0), std::vector<double>{ 14 });
}


TEST(OutputValues, BoundaryFluxSignConvention) {
	// a wall of two elements: boundary side 0 at its lower end, inner side 1, boundary side 2 at
	// its upper end; the stored values are positive in the direction of increasing coordinate
	ModelImpl model;
	KORVINA::Interface iface;
	model.m_sides.resize(3);
	model.m_sides[0].m_rightElement = 0;
	model.m_sides[0].m_interface = &iface;
	model.m_sides[1].m_leftElement = 0;
	model.m_sides[1].m_rightElement = 1;
	model.m_sides[2].m_leftElement = 1;
	model.m_sides[2].m_interface = &iface;
	for (Side & s : model.m_sides)
		s.m_area = 2;
	// slot 0: flux, slot 1: boundary flux
	std::vector<std::vector<double> > rows = { { 0, 5 }, { 3, 0 }, { 0, -6 } };
	for (std::vector<double> & r : rows)
		model.m_sideFluxes.push_back(r.data());

	struct Case { bool convention; unsigned int side; int boundarySlot; double expected; };
	const Case cases[] = {
		{ true,		0, 1, 5 },		// lower end: gain already along the coordinate
		{ true,		2, 1, 6 },		// upper end: flow against the coordinate enters the wall
		{ false,	2, 1, -6 },		// field convention: as stored
		{ true,		2, -1, 0 },		// boundary flux not generated
		{ true,		1, 1, 3 },		// inner sides always from the flux slot
	};
	for (const Case & c : cases)
		EXPECT_EQ(model.sideFluxValue(c.convention, c.side, 0, c.boundarySlot), c.expected) << c.side;

	// the side reduction weighs by area and applies the output's convention
	OF of;
	of.m_spaceType = OF::OST_MEAN;
	model.m_project.m_outputs.m_outputFiles = { of };
	model.m_outputFiles.resize(1);
	OutputFileState & state = model.m_outputFiles[0];
	state.m_file.reset(new TABLO::Tablo);
	state.m_file->m_indices = { 0, 2 };
	state.m_quantityIndex = 0;
	state.m_boundaryQuantityIndex = 1;
	model.m_outputValues.assign(3, 0);
	model.sideOutputValues(0);
	EXPECT_DOUBLE_EQ(model.m_outputValues[0], (5 * 2 + 6 * 2) / 4.0);
	state.m_boundarySignConvention = false;
	model.sideOutputValues(0);
	EXPECT_DOUBLE_EQ(model.m_outputValues[0], (5 * 2 - 6 * 2) / 4.0);
}


TEST(OutputValues, MeanAndIntegralOverTime) {
	ValueModel v({ 1 });
	const unsigned int mean = v.addOutput(OF::OST_SINGLE, OF::OTT_MEAN, { 0 });
	const unsigned int integral = v.addOutput(OF::OST_SINGLE, OF::OTT_INTEGRAL, { 0 });
	v.start({ 4 });
	v.step(0, { 4 });
	// at the start time the mean is the current value
	EXPECT_EQ(v.row(mean, 0), std::vector<double>{ 4 });
	EXPECT_EQ(v.row(integral, 0), std::vector<double>{ 0 });

	// steps end at 10 (value 2) and 30 (value 5): the trapezoidal rule between step ends
	v.step(10, { 2 });
	v.step(30, { 5 });
	// the row at 20 lies inside the last step, where the state gives 4 (above the straight line):
	// the trapezoid from the step end at 10 to it; the part after 20 is not counted
	v.setStates({ 4 });
	const double I20 = 0.5 * 10 * (4 + 2) + 0.5 * 10 * (2 + 4);
	EXPECT_EQ(v.row(integral, 20), std::vector<double>{ I20 });
	EXPECT_EQ(v.row(mean, 20), std::vector<double>{ I20 / 20 });

	// the rest of that step is integrated from the row's value; a peek between the rows does not
	// move the start of the mean's interval
	v.step(40, { 1 });
	const double I30 = I20 + 0.5 * 10 * (4 + 5);
	const double I40 = I30 + 0.5 * 10 * (5 + 1);
	v.setStates({ 3 });
	EXPECT_DOUBLE_EQ(v.row(mean, 35, false)[0], (I30 + 0.5 * 5 * (5 + 3) - I20) / 15);
	v.setStates({ 1 });
	EXPECT_DOUBLE_EQ(v.row(mean, 40)[0], (I40 - I20) / 20);
	EXPECT_EQ(v.row(integral, 40), std::vector<double>{ I40 });
	// integrals since the start are never reset
	v.step(50, { 1 });
	EXPECT_EQ(v.row(integral, 50), std::vector<double>{ I40 + 10 });

	// a peek at the time of the last row gives that row, not the current value
	v.setStates({ 7 });
	EXPECT_DOUBLE_EQ(v.row(mean, 40, false)[0], (I40 - I20) / 20);
	// a run continued from a restart file knows no row yet: the current value
	v.model.m_outputFiles[mean].m_lastRow.clear();
	EXPECT_EQ(v.row(mean, 40, false), std::vector<double>{ 7 });
}


TEST(OutputValues, ExtremesCoverTheirIntervalOnly) {
	// the harness does not interpolate: before each row the element values are set to the state
	// at the row's time, as the solvers do with the integrator's interpolated state
	ValueModel v({ 1, 1 });
	const unsigned int mins = v.addOutput(OF::OST_SINGLE, OF::OTT_MIN, { 0, 1 });
	const unsigned int maxs = v.addOutput(OF::OST_MAX, OF::OTT_MAX, { 0, 1 });
	v.start({ 3, 3 });
	v.step(0, { 3, 3 });
	EXPECT_EQ(v.row(mins, 0), (std::vector<double>{ 3, 3 })) << "instantaneous at the start";
	EXPECT_EQ(v.row(maxs, 0), std::vector<double>{ 3 });

	v.step(10, { 1, 6 });
	v.step(20, { 2, -1 });
	// the row at 15 lies inside the step that ends at 20: the start value, the step end at 10 and
	// the value at 15; the step end at 20 belongs to the next interval
	v.setStates({ 1.5, 2.5 });
	EXPECT_EQ(v.row(mins, 15, false), (std::vector<double>{ 1, 2.5 }));
	EXPECT_EQ(v.row(mins, 15), (std::vector<double>{ 1, 2.5 }));
	EXPECT_EQ(v.row(maxs, 15), std::vector<double>{ 6 });
	// read at the time of the row: the row just written
	EXPECT_EQ(v.row(mins, 15, false), (std::vector<double>{ 1, 2.5 }));
	EXPECT_EQ(v.row(maxs, 15, false), std::vector<double>{ 6 });

	// (15, 20]: the value at 15 and the step end at 20
	v.setStates({ 2, -1 });
	EXPECT_EQ(v.row(mins, 20, false), (std::vector<double>{ 1.5, -1 }));
	EXPECT_EQ(v.row(maxs, 20, false), std::vector<double>{ 2.5 });
	EXPECT_EQ(v.row(mins, 20), (std::vector<double>{ 1.5, -1 }));
	EXPECT_EQ(v.row(maxs, 20), std::vector<double>{ 2.5 });

	// three rows within one step ending at 30: each interval holds only the values at its ends,
	// the last one the step end
	v.step(30, { 4, 0 });
	struct Row { double t; std::vector<double> state, min; double max; };
	const Row rows[] = {
		{ 24, { 2.8, -0.6 }, { 2, -1 }, 2.8 },
		{ 28, { 3.6, -0.2 }, { 2.8, -0.6 }, 3.6 },
		{ 30, { 4, 0 }, { 3.6, -0.2 }, 4 },
	};
	for (const Row & r : rows) {
		SCOPED_TRACE(r.t);
		v.setStates(r.state);
		EXPECT_EQ(v.row(mins, r.t), r.min);
		EXPECT_EQ(v.row(maxs, r.t), std::vector<double>{ r.max });
	}
	// the next interval starts anew from the value at 30
	v.step(40, { 5, 1 });
	v.setStates({ 4.5, 0.5 });
	EXPECT_EQ(v.row(mins, 35, false), (std::vector<double>{ 4, 0 })) << "the running extreme";
	EXPECT_EQ(v.row(maxs, 35, false), std::vector<double>{ 4.5 });
}


TEST(OutputValues, NoAccumulationWithoutTimeTypesOrBeforeTheStart) {
	ValueModel v({ 1 });
	const unsigned int k = v.addOutput(OF::OST_SINGLE, OF::OTT_INTEGRAL, { 0 });
	v.setStates({ 9 });
	// before the first setTime the previous step time is unknown
	v.model.m_tLastCompletedStep = -1;
	v.model.integrateOutputs(10);
	EXPECT_EQ(v.model.m_outputFiles[k].m_integrals, std::vector<double>{ 0 });
	v.model.m_tLastCompletedStep = 0;
	v.model.m_haveTimeIntegratedOutputs = false;
	v.model.integrateOutputs(10);
	EXPECT_EQ(v.model.m_outputFiles[k].m_integrals, std::vector<double>{ 0 });

	// an output of undefined kind gives no row; a reference quantity has no instantaneous value
	v.model.m_outputFiles[k].m_timeType = OF::OTT_NONE;
	v.model.m_outputFiles[k].m_quantityType = ZEK::Quantity::NUM_TYPES;
	EXPECT_FALSE(v.model.updateOutputDataForWriting(*v.model.m_outputFiles[k].m_file, v.model.m_outputFiles[k], k, true));
	v.model.m_outputFiles[k].m_quantityType = ZEK::Quantity::INTERFACE;
	try {
		v.model.updateOutputDataForWriting(*v.model.m_outputFiles[k].m_file, v.model.m_outputFiles[k], k, true);
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Unknown or unsupported quantity type.");
	}
}


TEST(OutputValues, LastRowsAreStoredApartFromTheRestartData) {
	ValueModel v({ 1, 1 });
	const unsigned int mean = v.addOutput(OF::OST_SINGLE, OF::OTT_MEAN, { 0, 1 });
	const unsigned int none = v.addOutput(OF::OST_SINGLE, OF::OTT_NONE, { 0 });
	const unsigned int max = v.addOutput(OF::OST_MAX, OF::OTT_MAX, { 0, 1 });
	v.start({ 1, 2 });
	v.step(10, { 3, 5 });
	const std::vector<double> meanRow = v.row(mean, 10);
	const std::vector<double> maxRow = v.row(max, 10);
	// outputs without accumulators store nothing; each other one its count and its columns
	v.model.m_outputFiles[none].m_integrals.clear();
	ASSERT_EQ(v.model.lastRowsSerializationSize(), 8u*(1 + 2 + 1 + 1));
	std::vector<double> stored(5, -1);
	void * p = stored.data();
	v.model.serializeLastRows(p);
	EXPECT_EQ(p, static_cast<void *>(stored.data() + 5));
	EXPECT_EQ(stored, (std::vector<double>{ 2, meanRow[0], meanRow[1], 1, maxRow[0] }));

	// the restart data carry no rows; restored from the stored rows, a read at 10 s gives them again
	for (OutputFileState & s : v.model.m_outputFiles)
		s.m_lastRow.clear();
	p = stored.data();
	v.model.deserializeLastRows(p);
	EXPECT_EQ(p, static_cast<void *>(stored.data() + 5));
	EXPECT_EQ(v.row(mean, 10, false), meanRow);
	EXPECT_EQ(v.row(max, 10, false), maxRow);

	// a damaged count or value is refused before any row is taken
	for (std::size_t at : { 0u, 3u, 4u }) {
		SCOPED_TRACE(at);
		std::vector<double> damaged = stored;
		damaged[at] = at == 4 ? std::numeric_limits<double>::quiet_NaN() : 7;
		v.model.m_outputFiles[mean].m_lastRow.clear();
		p = damaged.data();
		try {
			v.model.deserializeLastRows(p);
			ADD_FAILURE() << "no exception";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), "Stored rows of the outputs are damaged.");
		}
		EXPECT_TRUE(v.model.m_outputFiles[mean].m_lastRow.empty());
		EXPECT_EQ(p, static_cast<void *>(damaged.data()));
	}
}
