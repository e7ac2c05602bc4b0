#ifndef KORVINA_ClimateCondLinkerH
#define KORVINA_ClimateCondLinkerH

#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>

namespace KORVINA {

/*! Resolves one climate-condition reference of a boundary or field condition.

	A reference names a climate condition (the first one of that name in the list decides)
	or, when no condition has that name, is a constant written as "value unit", which
	becomes a prepared Constant climate condition owned by the referring condition.
	Shared by BoundaryCond and FieldCond.
*/
class ClimateCondLinker {
public:
	/*! Texts that differ between the users. */
	struct Context {
		/*! Location text of the exceptions and messages, e.g. "[BoundaryCond::assignClimateCond]". */
		const char *	m_functionId;
		/*! Short tag of the referring condition in the progress message ("BC" or "FC"). */
		const char *	m_ownerTag;
		/*! Name of the referring condition. */
		std::string		m_ownerName;
	};

	/*! Returns the climate condition for reference ref, which must have the quantity q.
		\param invalidFormat Message for a named condition of another quantity (%1 = ref,
			%2 = keyword of q).
		\param generatedSlot Receives the constant condition when ref is a constant; the
			returned pointer then points to it.
		Throws a ZEK::Exception on failure.
	*/
	static const ClimateCond * resolve(const std::string & ref, ClimateCond::condition_t q,
									   const std::vector<ClimateCond> & climateConds, const char * invalidFormat,
									   ClimateCond & generatedSlot, const Context & context);

	/*! Re-links the resolved references of a copied condition: a reference into the source's
		own generated conditions is moved to the same slot of the copy's generated conditions;
		all other references (into the model's list) are kept.
	*/
	static void relink(const std::vector<ClimateCond> & sourceGenerated, std::vector<ClimateCond> & targetGenerated,
					   const ClimateCond ** refs, std::size_t count);
};

} // namespace KORVINA

#endif // KORVINA_ClimateCondLinkerH
