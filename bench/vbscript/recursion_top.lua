-- The same program as recursion_top.vbs, in the chunk's own variables.
local n = tonumber(arg[1])

local function fib(k)
  if k < 2 then
    return k
  end
  return fib(k - 1) + fib(k - 2)
end

local total = 0
for i = 1, n do
  total = total + fib(i % 16)
end
print(total)
