/*
 * Covers the path from an interface to its model: the interface is reduced to a key of type and
 * climate selectors, the factory picks a model class by that key, and setupAndGenerate fills the
 * model. Keys and factory are tested without any setup, so a fresh model must still be blank. The
 * default model stands for keys without a usable choice and reports failure, while the detailed
 * model succeeds with nothing generated.
 */
#include <gtest/gtest.h>

#include <KORVINA/ClimateModelData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/InterfaceModelBaseTemplate.h>

using namespace KORVINA;

namespace {

Interface makeInterface(const std::string & name, Interface::type_t type) {
	Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	return iface;
}

/*! Runs the model of the interface's key with the given record, as the interface reader does. */
std::shared_ptr<InterfaceModelBase> setupModel(Interface & iface, const InterfaceDataBase * data, bool * ok = nullptr) {
	// The shared_ptr takes over the factory's unique_ptr. The key only chooses the class, so setup
	// is given the interface as well.
	std::shared_ptr<InterfaceModelBase> model = createInterfaceModel(InterfaceModelKey(iface));
	const bool res = model->setupAndGenerate(iface, data);
	if (ok != nullptr)
		*ok = res;
	return model;
}

} // namespace


TEST(InterfaceModelKey, DefaultIsNotSetAndInterfaceKeyCopiesSelectors) {
	const InterfaceModelKey k;
	// The order is type, indoor, outdoor, ground; 5, 8, 3 and 4 mean not set.
	EXPECT_EQ(k, InterfaceModelKey(5, 8, 3, 4));
	Interface iface;
	iface.m_type = Interface::IT_GroundContact;
	iface.m_climateTypeGround = Interface::CTG_GroundDIN4108_3_Critical;
	EXPECT_EQ(InterfaceModelKey(iface), InterfaceModelKey(3, 8, 3, 2));
}


TEST(InterfaceModelKey, NeedsLocationClimate) {
	struct Case { InterfaceModelKey key; bool needs; };
	// Only the selector that belongs to the type counts: {2, 3, 1, 1} needs no climate, although
	// indoor 3 does for type 0 and outdoor 1 for type 1.
	const Case cases[] = {
		{ {0, 3, 3, 4}, true }, { {0, 4, 3, 4}, true }, { {0, 5, 3, 4}, true }, { {0, 6, 3, 4}, true },
		{ {0, 7, 3, 4}, false }, { {0, 2, 3, 4}, false },
		{ {1, 8, 0, 4}, false }, { {1, 8, 1, 4}, true }, { {1, 8, 2, 4}, true },
		{ {3, 8, 3, 0}, false }, { {3, 8, 3, 1}, true }, { {3, 8, 3, 2}, false }, { {3, 8, 3, 3}, true },
		{ {2, 3, 1, 1}, false }, { {4, 3, 1, 1}, false }, { {5, 3, 1, 1}, false },
	};
	for (const Case & c : cases)
		EXPECT_EQ(c.key.needsLocationClimate(), c.needs) << c.key.m_type << " " << c.key.m_climateTypeIndoor
														 << " " << c.key.m_climateTypeOutdoor << " " << c.key.m_climateTypeGround;
}


template <typename T>
bool modelIs(const InterfaceModelKey & key) {
	// The temporary model lives until the end of this expression, so the cast pointer may be
	// compared here but not returned.
	return dynamic_cast<T*>(createInterfaceModel(key).get()) != nullptr;
}


TEST(InterfaceModelFactory, ChoosesModelByKey) {
	// The second template argument is the selector matching the type, or -1 for the detailed type,
	// whose selectors are ignored. The extra parentheses keep the commas from splitting the macro
	// argument.
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<0, 3> >({0, 3, 1, 1})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<1, 2> >({1, 0, 2, 0})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<2, -1> >({2, 9, 9, 9})));
	EXPECT_TRUE((modelIs<InterfaceModelBaseTemplate<3, 3> >({3, 8, 3, 3})));
	// External, selectors not set or out of range, type not set
	for (const InterfaceModelKey & k : {InterfaceModelKey(4, 0, 0, 0), InterfaceModelKey(0, 8, 3, 4), InterfaceModelKey(0, -1, 3, 4),
										InterfaceModelKey(1, 8, 3, 4), InterfaceModelKey(3, 8, 3, 4), InterfaceModelKey(5, 0, 0, 0)})
		EXPECT_TRUE(modelIs<InterfaceModelBaseDefault>(k));

	// The model does not take over the factory's key: before setup it is invalid and holds the
	// unset one.
	std::unique_ptr<InterfaceModelBase> m = createInterfaceModel({0, 2, 3, 4});
	EXPECT_FALSE(m->isValid());
	EXPECT_EQ(m->key(), InterfaceModelKey());
	EXPECT_TRUE(m->climateConditions().empty());
	EXPECT_TRUE(m->boundaryConditions().empty());
}


TEST(InterfaceModelFactory, DefaultModelFailsAndHasNothingData) {
	Interface iface = makeInterface("Ext", Interface::IT_External);
	bool ok = true;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, nullptr, &ok);
	EXPECT_FALSE(ok);
	ASSERT_NE(model->climateModelData(), nullptr);
	EXPECT_NE(dynamic_cast<ClimateModelDataNothing*>(model->climateModelData().get()), nullptr);
	EXPECT_TRUE(model->boundaryConditions().empty());
}


TEST(InterfaceModelBase, DetailedKeepsReferencesAndGeneratesNothing) {
	Interface iface = makeInterface("Left", Interface::IT_Detailed);
	iface.m_bcReferences = {"A", "B"};
	bool ok = false;
	std::shared_ptr<InterfaceModelBase> model = setupModel(iface, nullptr, &ok);
	EXPECT_TRUE(ok);
	EXPECT_EQ(iface.m_bcReferences, (std::vector<std::string>{"A", "B"}));
	EXPECT_TRUE(model->boundaryConditions().empty());
	EXPECT_TRUE(model->isValid());
	// An empty list leaves nothing to complete, so the call succeeds even with a null pointer.
	std::vector<ClimateCond> none;
	EXPECT_TRUE(model->completeClimateData(none, nullptr, true, ClimateDataFileOptions()));
}
