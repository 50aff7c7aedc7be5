-- The same program as floats_top.vbs, in the chunk's own variables.
local n = tonumber(arg[1])
local h = 1 / n
local sum = 0
for i = 0, n - 1 do
  local x = (i + 0.5) * h
  sum = sum + 4 / (1 + x * x)
end
print(math.floor(sum * h * 1000000000))
