// Redirects a function that a loaded module file imports: the module calls
// each imported function through a slot of its own that the loader filled
// with the function's address (an entry of a DLL's import address table, a
// GOT entry of a shared library), and a test may write another address
// there. Only that module's calls are redirected, the rest of the process
// keeps calling the function itself, and the module file on disk stays as it
// was built: what runs is the module as shipped.
#ifndef ZQ_ANM_TESTS_IMPORT_SLOTS_H
#define ZQ_ANM_TESTS_IMPORT_SLOTS_H

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zq::test {

#ifdef _WIN32

// The import address table entries of the module that holds `inside` for
// the functions it imports by `name`, from whichever DLL.
inline std::vector<void**> import_slots(const void* inside, const char* name) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(inside), &module)) {
        throw std::runtime_error("no module holds the address given");
    }
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<void**> slots;
    if (imports.VirtualAddress == 0) return slots;
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        // The names stay in the lookup table; the address table beside it
        // holds what the loader found for each.
        const DWORD names_at =
            dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        const auto* named = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names_at);
        auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; named->u1.AddressOfData != 0; ++named, ++bound) {
            if (IMAGE_SNAP_BY_ORDINAL(named->u1.Ordinal)) continue;
            const auto* by_name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + named->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) == 0) {
                slots.push_back(reinterpret_cast<void**>(&bound->u1.Function));
            }
        }
    }
    return slots;
}

inline void write_slot(void** slot, void* value) {
    DWORD was = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) {
        throw std::runtime_error("cannot make an import slot writable");
    }
    *slot = value;
    VirtualProtect(slot, sizeof *slot, was, &was);
}

#else

namespace elf_slots {

// The loaded object one of whose segments holds an address.
struct Search {
    std::uintptr_t address;
    dl_phdr_info object;
    bool found;
};

inline int find_object(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && search->address >= start &&
            search->address < start + segment.p_memsz) {
            search->object = *info;
            search->found = true;
            return 1;
        }
    }
    return 0;
}

// Relocations that fill a slot with the address of the symbol they name: a
// PLT call's slot and a GOT entry read by the code itself.
inline bool fills_slot(std::uint32_t type) {
#if defined(__x86_64__)
    return type == R_X86_64_JUMP_SLOT || type == R_X86_64_GLOB_DAT;
#elif defined(__i386__)
    return type == R_386_JMP_SLOT || type == R_386_GLOB_DAT;
#elif defined(__aarch64__)
    return type == R_AARCH64_JUMP_SLOT || type == R_AARCH64_GLOB_DAT;
#else
#error "name this processor's relocations that fill a GOT slot"
#endif
}

struct Dynamic {
    const ElfW(Sym) * symbols = nullptr;
    const char* names = nullptr;
    std::uintptr_t plt_relocations = 0;
    std::size_t plt_size = 0;
    bool plt_with_addends = true;
    std::uintptr_t relocations = 0;  // with addends (RELA)
    std::size_t relocations_size = 0;
    std::uintptr_t plain_relocations = 0;  // without (REL)
    std::size_t plain_relocations_size = 0;
};

// The symbol and the type a relocation's info field holds.
#if UINTPTR_MAX > 0xFFFFFFFFu
inline std::size_t symbol_of(std::uint64_t info) {
    return ELF64_R_SYM(info);
}
inline std::uint32_t type_of(std::uint64_t info) {
    return static_cast<std::uint32_t>(ELF64_R_TYPE(info));
}
#else
inline std::size_t symbol_of(std::uint32_t info) {
    return ELF32_R_SYM(info);
}
inline std::uint32_t type_of(std::uint32_t info) {
    return ELF32_R_TYPE(info);
}
#endif

template <typename Relocation>
void add_slots(std::uintptr_t base, const Dynamic& d, std::uintptr_t table, std::size_t size,
               const char* name, std::vector<void**>& slots) {
    const auto* r = reinterpret_cast<const Relocation*>(table);
    for (std::size_t i = 0; i < size / sizeof(Relocation); ++i) {
        const std::size_t symbol = symbol_of(r[i].r_info);
        const std::uint32_t type = type_of(r[i].r_info);
        if (symbol == 0 || !fills_slot(type)) continue;
        if (std::strcmp(d.names + d.symbols[symbol].st_name, name) == 0) {
            slots.push_back(reinterpret_cast<void**>(base + r[i].r_offset));
        }
    }
}

}  // namespace elf_slots

// The GOT entries of the shared object that holds `inside` which the loader
// filled with the address of the function `name`.
inline std::vector<void**> import_slots(const void* inside, const char* name) {
    using namespace elf_slots;
    Search search{reinterpret_cast<std::uintptr_t>(inside), {}, false};
    dl_iterate_phdr(find_object, &search);
    if (!search.found) throw std::runtime_error("no loaded object holds the address given");
    const std::uintptr_t base = search.object.dlpi_addr;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < search.object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = search.object.dlpi_phdr[i];
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(base + segment.p_vaddr);
        }
    }
    if (dynamic == nullptr) throw std::runtime_error("the object has no dynamic section");
    // The loader has turned most of these into addresses; where it has not,
    // they are offsets from the object's base.
    const auto address = [base](ElfW(Addr) value) -> std::uintptr_t {
        return value < base ? base + value : value;
    };
    Dynamic d;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
            case DT_SYMTAB:
                d.symbols = reinterpret_cast<const ElfW(Sym)*>(address(entry->d_un.d_ptr));
                break;
            case DT_STRTAB:
                d.names = reinterpret_cast<const char*>(address(entry->d_un.d_ptr));
                break;
            case DT_JMPREL:
                d.plt_relocations = address(entry->d_un.d_ptr);
                break;
            case DT_PLTRELSZ:
                d.plt_size = entry->d_un.d_val;
                break;
            case DT_PLTREL:
                d.plt_with_addends = entry->d_un.d_val == DT_RELA;
                break;
            case DT_RELA:
                d.relocations = address(entry->d_un.d_ptr);
                break;
            case DT_RELASZ:
                d.relocations_size = entry->d_un.d_val;
                break;
            case DT_REL:
                d.plain_relocations = address(entry->d_un.d_ptr);
                break;
            case DT_RELSZ:
                d.plain_relocations_size = entry->d_un.d_val;
                break;
            default:
                break;
        }
    }
    std::vector<void**> slots;
    if (d.symbols == nullptr || d.names == nullptr) return slots;
    if (d.plt_with_addends) {
        add_slots<ElfW(Rela)>(base, d, d.plt_relocations, d.plt_size, name, slots);
    } else {
        add_slots<ElfW(Rel)>(base, d, d.plt_relocations, d.plt_size, name, slots);
    }
    add_slots<ElfW(Rela)>(base, d, d.relocations, d.relocations_size, name, slots);
    add_slots<ElfW(Rel)>(base, d, d.plain_relocations, d.plain_relocations_size, name, slots);
    return slots;
}

// A slot in the object's RELRO segment lies in memory the loader made
// read-only once it had filled it: its page is made writable for the write
// and read-only again after it. Other GOT pages are writable data already.
inline void write_slot(void** slot, void* value) {
    const auto page_size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(slot);
    void* page = reinterpret_cast<void*>(at & ~(page_size - 1));
    const std::size_t length = at + sizeof *slot - reinterpret_cast<std::uintptr_t>(page);
    bool read_only = false;
    elf_slots::Search search{at, {}, false};
    dl_iterate_phdr(elf_slots::find_object, &search);
    for (int i = 0; search.found && i < search.object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = search.object.dlpi_phdr[i];
        const std::uintptr_t start = search.object.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_GNU_RELRO && at >= start && at < start + segment.p_memsz) {
            read_only = true;
        }
    }
    if (mprotect(page, length, PROT_READ | PROT_WRITE) != 0) {
        throw std::runtime_error("cannot make a GOT entry writable");
    }
    *slot = value;
    if (read_only) mprotect(page, length, PROT_READ);
}

#endif

// Points every slot through which the module holding `inside` calls the
// imported function `name` at `replacement`; answers how many there were (0:
// the module does not import it).
template <typename Function>
int redirect_import(const void* inside, const char* name, Function* replacement) {
    const std::vector<void**> slots = import_slots(inside, name);
    for (void** slot : slots) write_slot(slot, reinterpret_cast<void*>(replacement));
    return static_cast<int>(slots.size());
}

}  // namespace zq::test

#endif
