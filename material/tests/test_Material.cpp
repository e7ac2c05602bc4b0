/*
 * Checks a Material's starting state, the range checks on its parameters, and clearing and
 * copying. The range checks run on one Material whose parameters are filled step by step, so a
 * block sees the values set in the blocks before it. A recording handler is created anew in each
 * block, so that the number of warnings counts from zero there.
 */
#include <PORA/Material.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <limits>

#include "pora_TestSupport.h"

using namespace PORA;

TEST(Material, ConstructedMaterialIsEmpty) {
	Material m;
	EXPECT_EQ(m.m_anisotropy, 3);
	EXPECT_EQ(m.m_ID, 0);
	EXPECT_EQ(m.m_majorVersion, 0);
	EXPECT_EQ(m.m_minorVersion, 0);
	EXPECT_EQ(m.m_identification.m_flags, 0u);
	for (const ZEK::Parameter & p : m.m_paraStorage)
		EXPECT_TRUE(p.name.empty());
	for (const ZEK::Parameter & p : m.m_paraTransport)
		EXPECT_TRUE(p.name.empty());
	for (const ZEK::Parameter & p : m.m_paraMechanical)
		EXPECT_TRUE(p.name.empty());
}

TEST(Material, ParameterChecks) {
	const double maxVal = std::numeric_limits<double>::max();
	const char * const group = "thermal transport model";
	Material m;
	{
		pora::RecordingHandler rec;
		EXPECT_FALSE(checkTransportParameter(m, Material::MP_LAMBDA, group, "[Test]", 1e-20, maxVal));
		// A parameter whose name is still empty counts as missing. The LAMBDA in the message must
		// then come from the index, since the parameter itself has no name yet.
		ASSERT_EQ(rec.m_entries.size(), 1u);
		EXPECT_EQ(rec.m_entries[0].msg, "Parameter LAMBDA missing for thermal transport model.");
		EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
		EXPECT_EQ(rec.m_entries[0].verbose, 3);
		EXPECT_EQ(rec.m_entries[0].fid, "[Test]");
	}
	{
		pora::RecordingHandler rec;
		// Now the parameter is set, but 0 lies below the lower limit of 1e-20, so the message
		// changes from missing to out of range.
		m.m_paraTransport[Material::MP_LAMBDA].set("LAMBDA", 0);
		EXPECT_FALSE(checkTransportParameter(m, Material::MP_LAMBDA, group, "[Test]", 1e-20, maxVal));
		ASSERT_EQ(rec.m_entries.size(), 1u);
		EXPECT_EQ(rec.m_entries[0].msg, "Parameter LAMBDA (=0) should be >= 1e-20.");
	}
	{
		pora::RecordingHandler rec;
		m.m_paraStorage[Material::MP_RHO].set("RHO", 1e-30);
		EXPECT_FALSE(checkStorageParameter(m, Material::MP_RHO, group, "[Test]", 1e-20, maxVal));
		m.m_paraStorage[Material::MP_RHO] = ZEK::Parameter("RHO", 2, "kg/m3");
		EXPECT_TRUE(checkStorageParameter(m, Material::MP_RHO, group, "[Test]", 1e-20, maxVal));
		m.m_paraStorage[Material::MP_CE].set("CE", 2000);
		EXPECT_FALSE(checkStorageParameter(m, Material::MP_CE, group, "[Test]", 1e-20, 1000));
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Parameter CE (=2000) should be <= 1000."), 1);
		// NaN is neither below the lower nor above the upper limit, so two plain comparisons would
		// let it pass. The check must still refuse it.
		m.m_paraStorage[Material::MP_CE].set("CE", std::numeric_limits<double>::quiet_NaN());
		EXPECT_FALSE(checkStorageParameter(m, Material::MP_CE, group, "[Test]", 1e-20, maxVal));
	}
}

TEST(Material, ClearAndCopy) {
	Material m;
	m.m_ID = 12;
	m.m_anisotropy = 1;
	m.m_majorVersion = 6;
	m.m_paraStorage[Material::MP_RHO].set("RHO", 1500);
	m.m_identification.m_flags = 3;
	// The copy is made before clear(), so its values show that the two objects share no data.
	Material copy(m);
	m.clear();
	EXPECT_EQ(m.m_ID, 0);
	EXPECT_EQ(m.m_anisotropy, 3);
	EXPECT_TRUE(m.m_paraStorage[Material::MP_RHO].name.empty());
	EXPECT_EQ(m.m_identification.m_flags, 0u);
	EXPECT_EQ(copy.m_ID, 12);
	EXPECT_EQ(copy.m_anisotropy, 1);
	EXPECT_EQ(copy.m_majorVersion, 6);
	EXPECT_DOUBLE_EQ(copy.m_paraStorage[Material::MP_RHO].value, 1500);
	EXPECT_EQ(copy.m_identification.m_flags, 3u);
}
