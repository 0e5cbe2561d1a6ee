"""Which standard header declares which std:: name, for scripts/check-headers and
scripts/check-gcc-warnings.

Both checks parse the standard library once (a precompiled prelude) instead of once per header or
unit; what that would hide, a file that uses a standard name without including a header that
declares it, is found here instead: each std:: name a file uses must be declared by a standard
header in its own include closure. Names not listed are not checked.
"""
import os
import re

# The standard headers the prelude may hold (C++20, with the C compatibility headers).
STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem forward_list fstream functional future initializer_list iomanip
ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex
new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore
set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
unordered_set utility valarray variant vector version
""".split())

_CONTAINERS = {"array", "deque", "forward_list", "list", "map", "regex", "set", "span", "string",
               "string_view", "unordered_map", "unordered_set", "vector", "iterator"}

_TABLE = {
    "string": "string wstring u8string u16string u32string basic_string to_string to_wstring stoi "
              "stol stoul stoll stoull stof stod stold char_traits",
    "string_view": "string_view basic_string_view wstring_view u8string_view u16string_view "
                   "u32string_view",
    "vector": "vector", "map": "map multimap", "set": "set multiset",
    "unordered_map": "unordered_map unordered_multimap",
    "unordered_set": "unordered_set unordered_multiset",
    "deque": "deque", "list": "list", "forward_list": "forward_list", "array": "array to_array",
    "span": "span dynamic_extent", "queue": "queue priority_queue", "stack": "stack",
    "bitset": "bitset",
    "optional": "optional nullopt nullopt_t make_optional bad_optional_access",
    "variant": "variant get_if holds_alternative visit monostate variant_alternative "
               "variant_alternative_t variant_size variant_size_v bad_variant_access",
    "tuple": "tuple make_tuple tie forward_as_tuple apply tuple_cat make_from_tuple",
    "any": "any any_cast make_any bad_any_cast",
    "functional": "function bind bind_front ref cref reference_wrapper invoke less greater "
                  "less_equal greater_equal equal_to not_equal_to plus minus multiplies mem_fn "
                  "bad_function_call placeholders identity",
    "memory": "unique_ptr shared_ptr weak_ptr make_unique make_shared enable_shared_from_this "
              "allocator addressof static_pointer_cast dynamic_pointer_cast const_pointer_cast "
              "reinterpret_pointer_cast default_delete align construct_at destroy_at destroy "
              "uninitialized_copy uninitialized_fill uninitialized_move allocator_traits "
              "pointer_traits to_address assume_aligned owner_less bad_weak_ptr",
    "utility": "forward pair make_pair exchange declval index_sequence make_index_sequence "
               "integer_sequence make_integer_sequence index_sequence_for as_const in_place "
               "in_place_t in_place_type in_place_type_t in_place_index cmp_equal cmp_less "
               "cmp_greater in_range",
    "type_traits": "enable_if enable_if_t conditional conditional_t decay decay_t "
                   "underlying_type underlying_type_t integral_constant bool_constant true_type "
                   "false_type void_t invoke_result invoke_result_t common_type common_type_t "
                   "make_signed make_signed_t make_unsigned make_unsigned_t aligned_storage "
                   "aligned_storage_t alignment_of extent rank conjunction conjunction_v "
                   "disjunction disjunction_v negation negation_v type_identity "
                   "type_identity_t is_constant_evaluated remove_cvref remove_cvref_t "
                   "result_of underlying_type",
    "cstdint": "int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t "
               "uintptr_t intmax_t uintmax_t int_least8_t int_least16_t int_least32_t "
               "int_least64_t uint_least8_t uint_least16_t uint_least32_t uint_least64_t "
               "int_fast8_t int_fast16_t int_fast32_t int_fast64_t uint_fast8_t uint_fast16_t "
               "uint_fast32_t uint_fast64_t",
    "cstddef": "byte max_align_t to_integer",
    "atomic": "atomic atomic_flag memory_order memory_order_relaxed memory_order_acquire "
              "memory_order_release memory_order_acq_rel memory_order_seq_cst "
              "memory_order_consume atomic_thread_fence atomic_signal_fence atomic_ref",
    "mutex": "mutex recursive_mutex timed_mutex recursive_timed_mutex lock_guard unique_lock "
             "scoped_lock once_flag call_once try_to_lock defer_lock adopt_lock try_to_lock_t "
             "defer_lock_t adopt_lock_t try_lock lock",
    "shared_mutex": "shared_mutex shared_timed_mutex shared_lock",
    "thread": "thread jthread this_thread",
    "condition_variable": "condition_variable condition_variable_any cv_status "
                          "notify_all_at_thread_exit",
    "semaphore": "counting_semaphore binary_semaphore", "latch": "latch", "barrier": "barrier",
    "stop_token": "stop_token stop_source stop_callback nostopstate",
    "future": "future promise shared_future async packaged_task launch future_status",
    "chrono": "chrono", "ratio": "ratio milli micro nano kilo mega ratio_add ratio_multiply",
    "numbers": "numbers",
    "algorithm": "sort stable_sort partial_sort nth_element find find_if find_if_not find_end "
                 "find_first_of count count_if copy copy_n copy_if copy_backward move_backward "
                 "fill fill_n min max clamp minmax min_element max_element minmax_element "
                 "lower_bound upper_bound equal_range binary_search reverse reverse_copy unique "
                 "unique_copy remove_if remove_copy remove_copy_if transform any_of all_of "
                 "none_of for_each for_each_n equal mismatch search search_n rotate rotate_copy "
                 "partition stable_partition partition_point is_partitioned is_sorted "
                 "is_sorted_until set_difference set_intersection set_union "
                 "set_symmetric_difference merge inplace_merge replace replace_if replace_copy "
                 "iter_swap lexicographical_compare generate generate_n shuffle sample includes "
                 "adjacent_find push_heap pop_heap make_heap sort_heap is_heap is_permutation "
                 "next_permutation prev_permutation swap_ranges shift_left shift_right",
    "numeric": "accumulate iota gcd lcm inner_product partial_sum adjacent_difference reduce "
               "transform_reduce exclusive_scan inclusive_scan midpoint",
    "iterator": "next prev advance distance back_inserter front_inserter inserter "
                "iterator_traits reverse_iterator make_reverse_iterator move_iterator "
                "make_move_iterator back_insert_iterator insert_iterator istream_iterator "
                "ostream_iterator random_access_iterator_tag forward_iterator_tag "
                "input_iterator_tag output_iterator_tag bidirectional_iterator_tag "
                "contiguous_iterator_tag default_sentinel",
    "limits": "numeric_limits float_round_style float_denorm_style",
    "new": "nothrow nothrow_t launder align_val_t bad_alloc bad_array_new_length "
           "hardware_destructive_interference_size hardware_constructive_interference_size "
           "destroying_delete set_new_handler",
    "cstring": "memcpy memset memcmp memmove memchr strlen strcmp strncmp strchr strrchr strstr "
               "strcpy strncpy strcat strncat strerror strtok strspn strcspn strpbrk",
    "cstdlib": "abort exit malloc free calloc realloc getenv atoi atol atoll strtol strtoul "
               "strtoll strtoull strtod strtof qsort bsearch atexit _Exit quick_exit "
               "aligned_alloc system div labs llabs",
    "cstdio": "printf fprintf snprintf sprintf vsnprintf vfprintf vprintf FILE fopen fclose "
              "fread fwrite puts fputs fputc fgets fflush fseek ftell rewind perror "
              "tmpfile rename sscanf fscanf",
    "cstdarg": "va_list",
    "cmath": "sqrt sin cos tan atan2 atan asin acos sinh cosh tanh pow exp exp2 expm1 log log2 "
             "log10 log1p floor ceil round lround llround trunc fabs fmod isnan isinf isfinite "
             "isnormal fma hypot copysign signbit modf frexp ldexp lerp cbrt nextafter remainder "
             "fmin fmax fpclassify nearbyint rint lrint",
    "ctime": "time_t tm clock_t time clock difftime mktime gmtime localtime strftime timespec",
    "cctype": "isalpha isdigit isalnum isspace isupper islower isxdigit ispunct isprint "
              "iscntrl tolower toupper",
    "cerrno": "errno",
    "typeinfo": "type_info bad_cast bad_typeid", "typeindex": "type_index",
    "exception": "exception exception_ptr current_exception rethrow_exception "
                 "make_exception_ptr terminate uncaught_exceptions nested_exception "
                 "throw_with_nested rethrow_if_nested set_terminate terminate_handler",
    "stdexcept": "runtime_error logic_error invalid_argument out_of_range length_error "
                 "range_error overflow_error underflow_error domain_error",
    "system_error": "error_code error_condition system_error errc error_category "
                    "generic_category system_category make_error_code",
    "initializer_list": "initializer_list",
    "coroutine": "coroutine_handle suspend_always suspend_never coroutine_traits "
                 "noop_coroutine noop_coroutine_handle",
    "compare": "strong_ordering weak_ordering partial_ordering three_way_comparable "
               "three_way_comparable_with compare_three_way compare_three_way_result_t is_eq "
               "is_neq is_lt is_lteq is_gt is_gteq strong_order weak_order partial_order",
    "concepts": "same_as derived_from convertible_to integral signed_integral "
                "unsigned_integral floating_point assignable_from swappable "
                "destructible constructible_from default_initializable move_constructible "
                "copy_constructible equality_comparable totally_ordered movable copyable "
                "semiregular regular invocable regular_invocable predicate relation "
                "common_reference_with common_with",
    "bit": "bit_cast popcount countl_zero countl_one countr_zero countr_one has_single_bit "
           "bit_ceil bit_floor bit_width rotl rotr endian",
    "sstream": "ostringstream istringstream stringstream basic_ostringstream "
               "basic_istringstream basic_stringstream stringbuf",
    "ostream": "ostream endl flush ends basic_ostream",
    "istream": "istream basic_istream ws iostream",
    "iostream": "cout cerr clog cin wcout wcerr",
    "fstream": "ofstream ifstream fstream basic_ofstream basic_ifstream basic_fstream filebuf",
    "iomanip": "setw setprecision setfill hex dec fixed put_time quoted",
    "ios": "ios ios_base streamsize boolalpha",
    "random": "mt19937 mt19937_64 minstd_rand random_device default_random_engine "
              "uniform_int_distribution uniform_real_distribution normal_distribution "
              "bernoulli_distribution seed_seq discrete_distribution",
    "regex": "regex regex_match regex_search regex_replace smatch cmatch sregex_iterator",
    "filesystem": "filesystem", "charconv": "from_chars to_chars chars_format "
                                            "from_chars_result to_chars_result",
    "source_location": "source_location", "locale": "locale",
}

# Names several headers declare.
_SHARED = {
    "swap": {"utility", "algorithm"} | _CONTAINERS,
    "move": {"utility", "algorithm"},
    "get": {"utility", "tuple", "variant", "array"},
    "tuple_size": {"utility", "tuple", "array"},
    "tuple_element": {"utility", "tuple", "array"},
    "hash": {"functional", "string", "string_view", "memory", "optional", "variant", "bitset",
             "thread", "typeindex", "system_error", "coroutine", "vector", "filesystem"},
    "begin": _CONTAINERS, "end": _CONTAINERS, "cbegin": _CONTAINERS, "cend": _CONTAINERS,
    "rbegin": _CONTAINERS, "rend": _CONTAINERS, "size": _CONTAINERS, "ssize": _CONTAINERS,
    "data": _CONTAINERS, "empty": _CONTAINERS,
    "remove": {"algorithm", "cstdio"},
    "abs": {"cmath", "cstdlib"},
    "getline": {"string", "istream"},
    "erase": {"string", "vector", "deque", "list", "forward_list"},
    "erase_if": {"string", "vector", "deque", "list", "forward_list", "map", "set",
                 "unordered_map", "unordered_set"},
    "uses_allocator": {"memory"},
}

# Names every standard header brings (libstdc++ declares them in its configuration header).
ANYWHERE = {"size_t", "ptrdiff_t", "nullptr_t"}

DECLARED_BY = {name: set(hs) for name, hs in _SHARED.items()}
for header, names in _TABLE.items():
    for name in names.split():
        DECLARED_BY.setdefault(name, set()).add(header)
_TRAIT = re.compile(r"^(is|has|remove|add)_\w+$")
_NOT_TRAITS = {"is_sorted", "is_sorted_until", "is_heap", "is_heap_until", "is_permutation",
               "is_partitioned", "is_eq", "is_neq", "is_lt", "is_lteq", "is_gt", "is_gteq",
               "has_single_bit", "remove_if", "remove_copy", "remove_copy_if", "isnan"}


def declaring_headers(name):
    """The standard headers that declare std::<name>, or None when the name is not checked."""
    if name in DECLARED_BY:
        return DECLARED_BY[name]
    if _TRAIT.match(name) and name not in _NOT_TRAITS:
        return {"type_traits"}
    return None


_COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
_STRING = re.compile(r'R"(\w*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
_STD_NAME = re.compile(r"(?<![\w:])(?:::)?std::(\w+)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def std_names(text):
    """The std:: names a source text uses outside comments and string literals."""
    code = _STRING.sub('""', _COMMENT.sub(" ", text))
    code = "\n".join(line for line in code.splitlines() if not line.lstrip().startswith("#"))
    return set(_STD_NAME.findall(code))


def standard_includes(paths):
    """The standard headers the files include themselves, sorted."""
    used = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as source:
            for bracket, name in INCLUDE.findall(source.read()):
                if bracket == "<" and name in STANDARD:
                    used.add(name)
    return sorted(used)


def include_dirs(flags):
    return [flag[2:] for flag in flags if flag.startswith("-I")]


class IncludeClosure:
    """The standard headers a header includes, itself or through the project's headers."""

    def __init__(self):
        self.texts = {}
        self.closures = {}

    def text(self, path):
        if path not in self.texts:
            with open(path, encoding="utf-8", errors="replace") as source:
                self.texts[path] = source.read()
        return self.texts[path]

    def resolve(self, name, dirs):
        for directory in dirs:
            candidate = os.path.join(directory, name)
            if os.path.isfile(candidate):
                return os.path.realpath(candidate)
        return None

    def standard(self, path, dirs):
        key = (path, dirs)
        if key in self.closures:
            return self.closures[key]
        self.closures[key] = set()  # an include cycle ends here
        found = set()
        for bracket, name in INCLUDE.findall(self.text(path)):
            if bracket == "<" and name in STANDARD:
                found.add(name)
                continue
            # A quoted include looks beside the including file first.
            search = (os.path.dirname(path), *dirs) if bracket == '"' else dirs
            resolved = self.resolve(name, search)
            if resolved:
                found |= self.standard(resolved, dirs)
        self.closures[key] = found
        return found


def missing_standard_includes(closure, link, flags):
    """Standard names the file uses that no header of its include closure declares."""
    path = os.path.realpath(link)
    dirs = tuple(include_dirs(flags))
    included = closure.standard(path, dirs)
    problems = []
    for name in sorted(std_names(closure.text(path))):
        if name in ANYWHERE:
            continue
        headers = declaring_headers(name)
        if headers and not headers & included:
            wanted = " or ".join(f"<{h}>" for h in sorted(headers)[:3])
            problems.append(f"uses std::{name} but includes none of {wanted}")
    return problems
