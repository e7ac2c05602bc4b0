/*
 * Turns the text reference of a condition into a pointer to a climate condition: either an entry
 * of the caller's list or a constant built on the spot and stored in a slot the caller provides.
 * Copying the owner leaves such pointers aimed at the source's storage, so relink() shifts them
 * onto the copy by index. Both work with raw addresses, so the vectors must not reallocate while
 * the pointers are in use.
 */
#include "ClimateCondLinker.h"

#include <functional>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Parameter.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {

const ClimateCond * ClimateCondLinker::resolve(const std::string & ref, ClimateCond::condition_t q,
											   const std::vector<ClimateCond> & climateConds, const char * invalidFormat,
											   ClimateCond & generatedSlot, const Context & context)
{
	const char * quantityKeyword = KeywordList::Keyword("ClimateCond::condition_t", q);
	for (const ClimateCond & cc : climateConds) {
		if (cc.m_name != ref)
			continue;
		// the first condition of that name decides
		if (cc.m_type != q)
			throw ZEK::Exception(ZEK::MessageFormatter(invalidFormat).arg(ref).arg(quantityKeyword), context.m_functionId);
		return &cc;
	}

	// no condition of that name: a constant "value unit"
	const char * constantKeyword = KeywordList::Keyword("ClimateCond::kind_t", ClimateCond::CK_Constant);
	ZEK::Parameter constant;
	bool ok = false;
	try {
		// A failed parse can show up as a false result or as an exception; both lead to the same
		// error below.
		ok = constant.set(constantKeyword, ref);
	}
	catch (ZEK::Exception &) {
		ok = false;
	}
	if (!ok)
		throw ZEK::Exception(ZEK::MessageFormatter("Could not find climate condition with type '%1' and name '%2'!")
							 .arg(quantityKeyword).arg(ref), context.m_functionId);

	ZEK::postFormattedMessage(ZEK::MessageFormatter("Auto-generating CC '%1' for constant value: %2, referenced from  %3 '%4'\n")
							  .arg(quantityKeyword).arg(constant.toString(true)).arg(context.m_ownerTag).arg(context.m_ownerName),
							  ZEK::MessageType::Progress, context.m_functionId, 1);

	// Built in a local first, so the caller's slot stays untouched if prepareCalculation() throws.
	ClimateCond generated;
	generated.m_type = q;
	generated.m_kind = ClimateCond::CK_Constant;
	generated.m_para[ClimateCond::CP_ConstantValue] = constant;
	generated.prepareCalculation();
	generatedSlot = generated;
	return &generatedSlot;
}


void ClimateCondLinker::relink(const std::vector<ClimateCond> & sourceGenerated, std::vector<ClimateCond> & targetGenerated,
							   const ClimateCond ** refs, std::size_t count)
{
	if (sourceGenerated.empty())
		return;
	// With 3 generated conditions, a pointer to the third has offset 2 and becomes
	// targetGenerated.data() + 2, so the target needs at least as many entries as the source.
	const ClimateCond * first = sourceGenerated.data();
	const ClimateCond * last = first + sourceGenerated.size();
	for (std::size_t i = 0; i < count; ++i) {
		const ClimateCond * p = refs[i];
		// std::less gives a total order also for pointers into different arrays
		if (p != nullptr && !std::less<const ClimateCond *>()(p, first) && std::less<const ClimateCond *>()(p, last))
			refs[i] = targetGenerated.data() + (p - first);
	}
}

} // namespace KORVINA
